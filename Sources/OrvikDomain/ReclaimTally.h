#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "OrvikDomain/FileIdentity.h"
#include "OrvikDomain/FileSharing.h"
#include "OrvikDomain/ReclaimableRange.h"

namespace orvik
{

// What removing a set of files would give back, worked out from the files that share anything:
// hard-linked files, and files whose blocks were read and found shared or compressed. Ordinary
// files are not remembered (they come back exactly as measured) and cost nothing: a tally
// allocates only when its first file that shares anything arrives.
//
// Ranges are not additive: two reflinked copies in two sets each give back nothing when one set
// is removed, and everything when both are. A tally is therefore made for each set (an item, a
// category, the whole report) by merging the tallies of its parts, never by adding ranges.
//
// The arithmetic, for a set whose files measure M in all (each path counted, as the measured
// size does):
// - A file with several links counts once, in the lower bound only when every one of its links
//   lies inside the set (reason hardLinksInside for the bytes counted more than once); otherwise
//   only in the upper bound (reason hardLinksElsewhere, "N hard links lead here from elsewhere").
// - Of a file whose blocks were read, the blocks no other file holds count like the file itself;
//   compressed blocks only in the upper bound (reason compressed); shared blocks only in the
//   upper bound, once however many files of the set hold them (reason sharedExtents), unless the
//   file system told how many files hold them and all of those lie inside the set: then once in
//   the lower bound too. Snapshots add the reason snapshot for the shared bytes.
// - Files whose blocks could not be read count as measured (reason notChecked).
// Both bounds lie in [0, M]; where both equal M there are no reasons.
class ReclaimTally
{
public:
    ReclaimTally() = default;
    ReclaimTally(const ReclaimTally &other);
    ReclaimTally &operator=(const ReclaimTally &other);
    ReclaimTally(ReclaimTally &&) noexcept = default;
    ReclaimTally &operator=(ReclaimTally &&) noexcept = default;
    ~ReclaimTally() = default;

    // One path of the file `identity`, measuring `measuredBytes`. Does nothing for an ordinary file.
    void add(const FileIdentity &identity, std::int64_t measuredBytes, const FileSharing &sharing);

    // Takes in the files of another part of the same set (another walker's share of an item) or
    // of a set inside this one (an item of a category): the links met by both are added up.
    void merge(const ReclaimTally &other);
    void merge(ReclaimTally &&other);

    [[nodiscard]] bool empty() const noexcept { return !m_files || m_files->empty(); }

    // The range of a set that measures `measuredBytes`, this tally's files among them.
    // `commandPath`, already quoted for the shell, names the set in the commands that show the
    // exact figure; empty: the reasons have no command.
    [[nodiscard]] ReclaimableRange range(std::int64_t measuredBytes, std::string_view commandPath = {}) const;

private:
    struct File {
        std::int64_t bytes = 0; // measured size of one path
        std::uint32_t links = 1;
        std::uint32_t seen = 0; // paths met in the set
        FileSharing sharing; // linkCount aside
    };
    using Files = std::unordered_map<FileIdentity, File>;

    void take(const FileIdentity &identity, const File &file);

    std::unique_ptr<Files> m_files;
};

} // namespace orvik
