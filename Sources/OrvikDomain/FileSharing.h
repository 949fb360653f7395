#pragma once

#include <cstdint>
#include <vector>

namespace orvik
{

// A run of blocks a file holds together with other files (a reflinked copy, a clone, a
// snapshot), as far as an ordinary user can learn about it.
struct SharedBlocks {
    std::uint64_t key = 0; // what names the blocks on their volume: the physical offset, or a clone id
    std::int64_t bytes = 0;
    // How many files hold them in all, when the file system tells it (a clone's reference
    // count); 0 when it does not (an extent map only says "shared").
    std::uint32_t holders = 0;

    friend bool operator==(const SharedBlocks &, const SharedBlocks &) = default;
};

// What the walk learnt about how a file's blocks are shared, beside its measured size. An
// ordinary file (one link, blocks not read) carries nothing else; the rest is filled only where
// the file system can share blocks and the file is large enough to be worth reading.
struct FileSharing {
    std::uint32_t linkCount = 1;
    bool blocksRead = false; // the fields below tell the file's blocks
    bool notChecked = false; // the blocks could be shared but could not be read
    bool snapshots = false; // the file system keeps snapshots that may hold shared blocks
    std::int64_t compressedBytes = 0; // measured bytes stored compressed (smaller on disk)
    std::vector<SharedBlocks> shared;

    // Back to an ordinary file, keeping the storage of `shared`.
    void reset() noexcept
    {
        linkCount = 1;
        blocksRead = false;
        notChecked = false;
        snapshots = false;
        compressedBytes = 0;
        shared.clear();
    }
    // Nothing to remember: removing the file gives back what it measures.
    [[nodiscard]] bool isOrdinary() const noexcept
    {
        return linkCount <= 1 && !notChecked && (!blocksRead || (compressedBytes == 0 && shared.empty()));
    }

    friend bool operator==(const FileSharing &, const FileSharing &) = default;
};

} // namespace orvik
