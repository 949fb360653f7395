#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvik::linux_desktop
{

// The user's own folders (Documents, Downloads, …) named in the text of the desktop's
// user-dirs.dirs: lines `XDG_NAME_DIR="$HOME/Folder"` or `XDG_NAME_DIR="/absolute/folder"`, with
// `$HOME` standing for `homePath`. Comments, other lines and entries naming the home folder itself
// (the desktop's way of turning a folder off) are left out; each folder once, in the order given.
[[nodiscard]] std::vector<std::string> parseUserFolders(std::string_view text, std::string_view homePath);

} // namespace orvik::linux_desktop
