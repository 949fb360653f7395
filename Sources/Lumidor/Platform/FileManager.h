#pragma once

#include <string>

#include <QByteArray>

namespace lumidor
{

// The file URI of an absolute path: every byte outside the unreserved set and "/" is
// percent-encoded, so any file name (spaces, "#", "%", bytes that are not UTF-8) round-trips.
QByteArray fileUri(const std::string &absolutePath);

// Asks the desktop's file manager to show `absolutePath` selected in a window. On Linux: the
// freedesktop FileManager1 ShowItems call on the session bus; when no file manager answers, the
// item's parent folder is opened with the default handler. On macOS: `open -R`, run without a
// shell. True when the request was handed to something that accepted it.
//
// The path is passed as data only (a URI or an argument vector), never through a shell.
bool showInFileManager(const std::string &absolutePath);

} // namespace lumidor
