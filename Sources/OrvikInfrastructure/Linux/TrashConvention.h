#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace orvik::trash
{

// The desktop's trash convention for a drive mounted at `topdir`: an administrator may make a
// shared "$topdir/.Trash", used (as ".Trash/$uid") only when it is a real folder with the sticky
// bit, not a link; every user may also have "$topdir/.Trash-$uid". Drives formatted FAT, exFAT or
// NTFS follow the same names (they have no sticky bit, so only ".Trash-$uid" applies there).

// Whether "$topdir/.Trash", as lstat(2) describes it (`mode`, absent when it does not exist), is a
// shared trash folder that may be used.
[[nodiscard]] bool isSharedTrashUsable(std::optional<mode_t> mode) noexcept;

// The trash folders user `uid` may have on the drive at `topdir`: ".Trash/$uid" when the shared
// folder is usable, and ".Trash-$uid" always.
[[nodiscard]] std::vector<std::string> userTrashFolders(std::string_view topdir, unsigned uid, bool sharedUsable);

// The user id in an entry name of `topdir` (".Trash-1000") or of a usable shared folder ("1000"),
// or absent when the name is not one.
[[nodiscard]] std::optional<unsigned> ownerOfTopdirEntry(std::string_view name) noexcept;
[[nodiscard]] std::optional<unsigned> ownerOfSharedEntry(std::string_view name) noexcept;

// The deletion time of a ".trashinfo" file's text ("DeletionDate=YYYY-MM-DDThh:mm:ss" in the
// "[Trash Info]" group), as seconds since 1970 taking the local fields as UTC; absent when missing.
[[nodiscard]] std::optional<long long> deletionSeconds(std::string_view trashInfo) noexcept;

} // namespace orvik::trash
