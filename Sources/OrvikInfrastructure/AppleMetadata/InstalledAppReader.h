#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "OrvikDomain/AppIdentity.h"

namespace orvik
{

// Finds the installed applications and the names to show for them, so that folders named after a
// bundle identifier can be put to an application's name.
//
// An application is a folder whose name ends in ".app" (in any letter case). Its information
// property list is Contents/Info.plist, or Info.plist at the top of the bundle when there is no
// Contents/Info.plist; a list larger than 1 MiB is not read. From it come "CFBundleIdentifier",
// "CFBundleDisplayName" and "CFBundleName". The walk is bounded: hidden entries (names starting
// with ".") are skipped, symbolic links are never followed, applications are found directly in a
// folder and up to two folder levels below it, and nothing inside an application is examined.
class InstalledAppReader
{
public:
    // Lower-cased bundle identifier -> the application.
    using Applications = std::unordered_map<std::string, AppIdentity>;

    InstalledAppReader() = default;

    // Walks "/Applications", "/System/Applications" and homePath + "/Applications", in this
    // order. Each application is stored under its identifier in lower case, with the identifier
    // as the bundle spells it, the display name ("CFBundleDisplayName" when it is text, even
    // empty; else "CFBundleName" under the same rule; else the folder's name without ".app") and
    // no developer. A later find replaces an earlier one, so the user's own folder wins; within
    // one folder entries are visited in byte order of their names. A missing folder, an
    // unreadable sub-folder or a bundle without a readable list or identifier is passed over.
    // Never fails.
    [[nodiscard]] Applications readInstalledApplications(std::string_view homePath) const;

    // The same walk over the given folders, in order (for tests and other roots).
    [[nodiscard]] Applications readApplications(const std::vector<std::string> &folders) const;
};

} // namespace orvik
