#pragma once

#include <functional>
#include <string>

#include <QByteArray>

#include "OrvikApplication/RevealOutcome.h"

namespace lumidor
{

// The file URI of an absolute path: every byte outside the unreserved set and "/" is
// percent-encoded, so any file name (spaces, "#", "%", bytes that are not UTF-8) round-trips.
QByteArray fileUri(const std::string &absolutePath);

// The path of the folder that holds `absolutePath` ("/" for an entry of the root folder).
std::string parentFolder(const std::string &absolutePath);

// The ways a Linux desktop can be asked to show an item, each answering whether it could be asked.
struct DesktopCalls {
    // The freedesktop FileManager1 ShowItems call with the item's file URI; true when a file
    // manager answered.
    std::function<bool(const QByteArray &itemUri)> showItems;
    // Whether the desktop has an application registered to open folders.
    std::function<bool()> hasFolderOpener;
    // Opens the folder with this file URI with the default handler; true when it was handed over.
    std::function<bool(const QByteArray &folderUri)> openFolder;

    // The session bus, xdg-mime and the default URL handler.
    static DesktopCalls system();
};

// Asks the desktop to show `absolutePath` selected: `shown` when a file manager answered the
// ShowItems call; otherwise, when something is registered to open folders and takes the item's
// parent folder, `openedParentFolder`; else `noFileManager`.
//
// The path is passed as data only (a URI), never through a shell.
orvik::RevealOutcome showInFileManager(const std::string &absolutePath, const DesktopCalls &calls);

// Asks the platform's file manager to show `absolutePath` selected in a window. On Linux: as above
// with the system's calls. On macOS: `open -R`, run without a shell (`shown`, or `noFileManager`
// when it could not be started).
orvik::RevealOutcome showInFileManager(const std::string &absolutePath);

} // namespace lumidor
