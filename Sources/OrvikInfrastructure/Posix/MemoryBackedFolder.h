#pragma once

namespace orvik::posix
{

// Whether the folder at `path` lies on a file system kept in memory (tmpfs, ramfs), whose files
// take no disk space. Linux asks statfs(2) (Linux/MemoryBackedFolder.cpp); elsewhere, and when the
// system cannot tell, the answer is true, so that a caller adds no disk location on a guess.
[[nodiscard]] bool isMemoryBacked(const char *path) noexcept;

} // namespace orvik::posix
