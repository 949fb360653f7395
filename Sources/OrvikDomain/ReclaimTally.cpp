#include "OrvikDomain/ReclaimTally.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "OrvikDomain/ByteCount.h"

namespace orvik
{

namespace
{

std::string countedText(std::int64_t count, std::string_view one, std::string_view many)
{
    std::string text = std::to_string(count);
    text.push_back(' ');
    text.append(count == 1 ? one : many);
    return text;
}

std::optional<std::string> commandFor(std::string_view prefix, std::string_view path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    std::string command(prefix);
    command.append(path);
    return command;
}

} // namespace

ReclaimTally::ReclaimTally(const ReclaimTally &other)
    : m_files(other.m_files ? std::make_unique<Files>(*other.m_files) : nullptr)
{
}

ReclaimTally &ReclaimTally::operator=(const ReclaimTally &other)
{
    if (this != &other) {
        m_files = other.m_files ? std::make_unique<Files>(*other.m_files) : nullptr;
    }
    return *this;
}

void ReclaimTally::add(const FileIdentity &identity, std::int64_t measuredBytes, const FileSharing &sharing)
{
    if (sharing.isOrdinary()) {
        return;
    }
    File file{std::max<std::int64_t>(measuredBytes, 0), std::max<std::uint32_t>(sharing.linkCount, 1), 1, sharing};
    take(identity, file);
}

void ReclaimTally::take(const FileIdentity &identity, const File &file)
{
    if (!m_files) {
        m_files = std::make_unique<Files>();
    }
    auto [found, inserted] = m_files->try_emplace(identity, file);
    if (!inserted) {
        File &known = found->second;
        known.seen += file.seen;
        known.links = std::max(known.links, file.links);
    }
}

void ReclaimTally::merge(const ReclaimTally &other)
{
    if (!other.m_files) {
        return;
    }
    for (const auto &[identity, file] : *other.m_files) {
        take(identity, file);
    }
}

void ReclaimTally::merge(ReclaimTally &&other)
{
    if (!m_files) {
        m_files = std::move(other.m_files);
        return;
    }
    merge(static_cast<const ReclaimTally &>(other));
    other.m_files.reset();
}

ReclaimableRange ReclaimTally::range(std::int64_t measuredBytes, std::string_view commandPath) const
{
    measuredBytes = std::max<std::int64_t>(measuredBytes, 0);
    if (empty()) {
        return ReclaimableRange::exactly(measuredBytes);
    }
    // The measured size counts each of these files at every path met; they are taken out and
    // counted again as the rules say.
    std::int64_t counted = 0;
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    std::int64_t linksInsideBytes = 0;
    std::int64_t linksInside = 0;
    std::int64_t elsewhereBytes = 0;
    std::int64_t linksElsewhere = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t notCheckedBytes = 0;
    bool snapshots = false;
    struct Block {
        std::int64_t bytes = 0;
        std::uint32_t holders = 0;
        std::uint32_t heldInside = 0; // files of the set that hold it with every link inside
        bool heldFromOutside = false;
    };
    std::map<std::pair<std::uint64_t, std::uint64_t>, Block> blocks; // (device, key)

    for (const auto &[identity, file] : *m_files) {
        const auto paths = static_cast<std::int64_t>(file.seen);
        counted = saturatingAdd(counted, file.bytes * paths);
        const bool allInside = file.seen >= file.links;
        if (file.seen > 1 && allInside) {
            linksInside += paths - 1;
            linksInsideBytes = saturatingAdd(linksInsideBytes, file.bytes * (paths - 1));
        }
        if (!allInside) {
            linksElsewhere += static_cast<std::int64_t>(file.links - file.seen);
            elsewhereBytes = saturatingAdd(elsewhereBytes, file.bytes);
        }
        const FileSharing &sharing = file.sharing;
        std::int64_t sharedOfFile = 0;
        if (sharing.blocksRead) {
            for (const SharedBlocks &shared : sharing.shared) {
                sharedOfFile = saturatingAdd(sharedOfFile, shared.bytes);
                Block &block = blocks[{identity.device, shared.key}];
                block.bytes = std::max(block.bytes, shared.bytes);
                block.holders = std::max(block.holders, shared.holders);
                if (allInside) {
                    ++block.heldInside;
                } else {
                    block.heldFromOutside = true;
                }
            }
            compressedBytes = saturatingAdd(compressedBytes, sharing.compressedBytes);
            snapshots = snapshots || (sharing.snapshots && !sharing.shared.empty());
        }
        if (sharing.notChecked) {
            notCheckedBytes = saturatingAdd(notCheckedBytes, file.bytes);
        }
        const std::int64_t maybe = std::min(file.bytes, saturatingAdd(sharedOfFile, sharing.compressedBytes));
        const std::int64_t own = file.bytes - maybe;
        const std::int64_t compressed = std::min(sharing.compressedBytes, file.bytes);
        upper = saturatingAdd(upper, saturatingAdd(own, compressed));
        if (allInside) {
            lower = saturatingAdd(lower, own);
        }
    }
    std::int64_t sharedBytes = 0;
    for (const auto &[key, block] : blocks) {
        upper = saturatingAdd(upper, block.bytes);
        if (block.holders > 0 && !block.heldFromOutside && block.heldInside >= block.holders) {
            lower = saturatingAdd(lower, block.bytes); // the whole clone group lies inside
        } else {
            sharedBytes = saturatingAdd(sharedBytes, block.bytes);
        }
    }

    const std::int64_t rest = std::max<std::int64_t>(measuredBytes - std::min(counted, measuredBytes), 0);
    ReclaimableRange range;
    range.atMostBytes = std::clamp<std::int64_t>(saturatingAdd(rest, upper), 0, measuredBytes);
    range.atLeastBytes = std::clamp<std::int64_t>(saturatingAdd(rest, lower), 0, range.atMostBytes);
    if (range.atLeastBytes == measuredBytes && range.atMostBytes == measuredBytes) {
        return range;
    }
    std::vector<ReclaimReason> &reasons = range.reasons;
    if (linksInside > 0) {
        reasons.push_back({ReclaimReasonKind::hardLinksInside,
            linksInsideBytes,
            countedText(linksInside,
                "more hard link lies inside: the file is counted once",
                "more hard links lie inside: each file is counted once"),
            std::nullopt});
    }
    if (linksElsewhere > 0) {
        reasons.push_back({ReclaimReasonKind::hardLinksElsewhere,
            elsewhereBytes,
            countedText(linksElsewhere, "hard link leads here from elsewhere", "hard links lead here from elsewhere"),
            std::nullopt});
    }
    if (sharedBytes > 0) {
        reasons.push_back({ReclaimReasonKind::sharedExtents,
            sharedBytes,
            "shares blocks with other files or snapshots: only what nothing else holds is sure to come back",
            std::nullopt});
    }
    if (compressedBytes > 0) {
        reasons.push_back({ReclaimReasonKind::compressed,
            compressedBytes,
            "compressed: uses less than measured",
            commandFor("sudo compsize ", commandPath)});
    }
    if (snapshots && sharedBytes > 0) {
        reasons.push_back({ReclaimReasonKind::snapshot,
            sharedBytes,
            "snapshots of this disk may keep shared blocks after removal",
            commandFor("sudo btrfs filesystem du -s ", commandPath)});
    }
    if (notCheckedBytes > 0) {
        reasons.push_back({ReclaimReasonKind::notChecked,
            notCheckedBytes,
            "how these blocks are shared could not be read: counted as measured",
            std::nullopt});
    }
    return range;
}

} // namespace orvik
