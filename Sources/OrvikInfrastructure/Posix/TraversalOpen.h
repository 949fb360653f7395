#pragma once

namespace orvik::posix
{

// The access flags for opening a folder that is only passed through on the way to another entry:
// the descriptor is used as the directory of the next openat, and for fstat, never to list or read.
// Posix/TraversalOpen.cpp: kLookupOnlyOpen (PosixCalls.h; O_PATH on Linux). macOS/TraversalOpen.cpp:
// O_SEARCH on macOS 13 and later, which needs search permission alone. Chosen in CMakeLists.txt.
[[nodiscard]] int traversalOpenFlags() noexcept;

} // namespace orvik::posix
