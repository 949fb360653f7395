#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "OrvikDomain/FileIdentity.h"

namespace orvik::testing
{

// A temporary folder tree for tests on the real file system, removed with everything in it
// (unreadable folders included) when the fixture is destroyed.
class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    // The tree's absolute root, without symbolic links on the way (so the scanner can open it).
    [[nodiscard]] const std::string &root() const noexcept { return m_root; }
    // root() + "/" + relative; root() itself for an empty relative path.
    [[nodiscard]] std::string path(std::string_view relative) const;

    // Each creates what is missing above it too, and returns the absolute path.
    std::string makeDirectory(std::string_view relative) const;
    std::string makeFile(std::string_view relative, std::int64_t size = 0) const;
    // A file holding exactly `content` (replacing any file there).
    std::string writeFile(std::string_view relative, std::string_view content) const;
    std::string makeSparseFile(std::string_view relative, std::int64_t size) const;
    std::string makeSymlink(std::string_view relative, std::string_view target) const;
    std::string makeFifo(std::string_view relative) const;
    // A bound UNIX socket; the socket file stays after the descriptor is closed.
    std::string makeSocket(std::string_view relative) const;
    void setMode(std::string_view relative, unsigned mode) const;

private:
    std::string m_root;
};

// lstat of a path (not followed), expected to succeed.
struct ::stat statusOf(const std::string &path);
// Device and inode of a path (not followed), as the scanner records them.
FileIdentity identityOf(const std::string &path);

} // namespace orvik::testing
