#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvik::linux_dpkg
{

// What the package manager says its installed packages take: the sum of "Installed-Size" (KiB)
// over the paragraphs of dpkg's status file whose "Status" ends in "installed", in bytes. Absent
// when no installed package gives a size.
[[nodiscard]] std::optional<std::int64_t> installedBytes(std::string_view statusText);

} // namespace orvik::linux_dpkg
