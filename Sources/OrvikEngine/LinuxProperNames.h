#pragma once

#include <optional>
#include <string_view>

namespace orvik::LinuxProperNames
{

// The name a program or system part is known by, for the folder names it commonly uses below
// /var/lib, /var/cache, /var/log and the home folder's areas on Debian, Ubuntu, Fedora and Arch
// ("postgresql" gives "PostgreSQL", "polkit-1" gives "polkit", "man-db" gives "man-db"); none for
// a folder name not in the table. Folder names are compared exactly.
[[nodiscard]] std::optional<std::string_view> properName(std::string_view folderName) noexcept;

} // namespace orvik::LinuxProperNames
