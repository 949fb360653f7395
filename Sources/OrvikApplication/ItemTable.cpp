#include "OrvikApplication/ItemTable.h"

#include <algorithm>
#include <compare>
#include <string_view>
#include <utility>

#include "OrvikDomain/ByteCount.h"

namespace orvik
{

namespace
{

bool isTechnicalPath(const StorageEvidence &evidence) noexcept
{
    return evidence.kind == EvidenceKind::path || evidence.kind == EvidenceKind::storageFamily;
}

std::string_view groupingKey(const Classification &classification) noexcept
{
    if (classification.reviewPath) {
        return classification.reviewPath->view();
    }
    const auto evidence = std::find_if(classification.evidence.begin(), classification.evidence.end(), isTechnicalPath);
    if (evidence != classification.evidence.end()) {
        return evidence->value.view();
    }
    return classification.ruleID.view();
}

// Whether `place` (evidence number `evidence`) comes before `position` (`positionEvidence`).
bool comesBefore(const WalkPlace &place,
    std::uint32_t evidence,
    const WalkPosition &position,
    std::uint32_t positionEvidence) noexcept
{
    const std::strong_ordering order = compareWalkOrder(place, position);
    return std::is_lt(order) || (std::is_eq(order) && evidence < positionEvidence);
}

} // namespace

void ItemTable::add(const StorageObservation &observation, const Classification &classification, const WalkPlace &place)
{
    if (classification.reviewPath && observation.identity()
        && observation.path() == classification.reviewPath->view()) {
        auto [found, inserted] = m_locations.try_emplace(*classification.reviewPath);
        Location &location = found->second;
        // A run number is kept only while the location is a place of that run: every later place
        // of the run comes after it.
        if (inserted || location.run == place.run || std::is_gt(compareWalkOrder(place, location.at))) {
            location.identity = *observation.identity();
            location.at.assign(place);
            location.run = place.run;
        } else {
            location.run = 0;
        }
    }

    if (observation.kind() == StorageEntryKind::directory) {
        return;
    }

    m_idBuffer.assign(classification.ruleID.view());
    m_idBuffer.append("::");
    m_idBuffer.append(groupingKey(classification));

    auto found = m_items.find(m_idBuffer);
    if (found == m_items.end()) {
        found =
            m_items
                .emplace(m_idBuffer, Entry{Item{classification, 0, 0, 0, {}, {}}, WalkPosition(place), place.run, {}})
                .first;
    } else if (Entry &entry = found->second; entry.run != place.run) {
        if (std::is_lt(compareWalkOrder(place, entry.first))) {
            entry.item.classification = classification;
            entry.first.assign(place);
        }
        entry.run = place.run;
    }
    Entry &entry = found->second;
    Item &item = entry.item;
    item.measuredBytes = saturatingAdd(item.measuredBytes, observation.measuredBytes());
    item.logicalBytes = saturatingAdd(item.logicalBytes, observation.logicalBytes());
    item.fileCount = saturatingAdd(item.fileCount, 1);
    if (observation.identity() && !observation.sharing().isOrdinary()) {
        item.reclaim.add(*observation.identity(), observation.measuredBytes(), observation.sharing());
    }

    std::uint32_t evidenceNumber = 0;
    for (const auto &evidence : classification.evidence) {
        if (isTechnicalPath(evidence)) {
            addPath(entry, evidence.value, evidenceNumber, place);
        }
        ++evidenceNumber;
    }
}

void ItemTable::addPath(Entry &entry, const Text &value, std::uint32_t evidence, const WalkPlace &place)
{
    std::vector<Text> &paths = entry.item.technicalPaths;
    const auto known = std::find(paths.begin(), paths.end(), value);
    if (known != paths.end()) {
        PathSeen &seen = entry.pathsSeen[static_cast<std::size_t>(known - paths.begin())];
        if (seen.run != place.run) {
            if (comesBefore(place, evidence, seen.first, seen.evidence)) {
                seen.first.assign(place);
                seen.evidence = evidence;
            }
            seen.run = place.run;
        }
        return;
    }
    if (paths.size() < kMaxTechnicalPaths) {
        paths.push_back(value);
        entry.pathsSeen.push_back(PathSeen{WalkPosition(place), evidence, place.run});
        return;
    }
    // Full: the new value takes the place of the one that arrived last, when it comes before it.
    const auto latest =
        std::max_element(entry.pathsSeen.begin(), entry.pathsSeen.end(), [](const PathSeen &a, const PathSeen &b) {
            return std::tie(a.first, a.evidence) < std::tie(b.first, b.evidence);
        });
    if (comesBefore(place, evidence, latest->first, latest->evidence)) {
        paths[static_cast<std::size_t>(latest - entry.pathsSeen.begin())] = value;
        latest->first.assign(place);
        latest->evidence = evidence;
        latest->run = place.run;
    }
}

void ItemTable::combine(Entry &mine, Entry &&theirs)
{
    Item &item = mine.item;
    item.measuredBytes = saturatingAdd(item.measuredBytes, theirs.item.measuredBytes);
    item.logicalBytes = saturatingAdd(item.logicalBytes, theirs.item.logicalBytes);
    item.fileCount = saturatingAdd(item.fileCount, theirs.item.fileCount);
    item.reclaim.merge(std::move(theirs.item.reclaim));
    if (theirs.first < mine.first) {
        item.classification = std::move(theirs.item.classification);
        mine.first = std::move(theirs.first);
    }
    mine.run = 0;

    for (std::size_t index = 0; index < theirs.item.technicalPaths.size(); ++index) {
        Text &value = theirs.item.technicalPaths[index];
        PathSeen &seen = theirs.pathsSeen[index];
        const auto known = std::find(item.technicalPaths.begin(), item.technicalPaths.end(), value);
        if (known == item.technicalPaths.end()) {
            item.technicalPaths.push_back(std::move(value));
            mine.pathsSeen.push_back(std::move(seen));
            continue;
        }
        PathSeen &kept = mine.pathsSeen[static_cast<std::size_t>(known - item.technicalPaths.begin())];
        if (std::tie(seen.first, seen.evidence) < std::tie(kept.first, kept.evidence)) {
            kept.first = std::move(seen.first);
            kept.evidence = seen.evidence;
        }
    }
    if (item.technicalPaths.size() > kMaxTechnicalPaths) {
        // Keep the values that arrived first in walk order.
        std::vector<std::size_t> order(item.technicalPaths.size());
        for (std::size_t index = 0; index < order.size(); ++index) {
            order[index] = index;
        }
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const PathSeen &first = mine.pathsSeen[a];
            const PathSeen &second = mine.pathsSeen[b];
            return std::tie(first.first, first.evidence) < std::tie(second.first, second.evidence);
        });
        order.resize(kMaxTechnicalPaths);
        std::vector<Text> paths;
        std::vector<PathSeen> seen;
        paths.reserve(kMaxTechnicalPaths);
        seen.reserve(kMaxTechnicalPaths);
        for (const std::size_t index : order) {
            paths.push_back(std::move(item.technicalPaths[index]));
            seen.push_back(std::move(mine.pathsSeen[index]));
        }
        item.technicalPaths = std::move(paths);
        mine.pathsSeen = std::move(seen);
    }
    for (PathSeen &seen : mine.pathsSeen) {
        seen.run = 0;
    }
}

void ItemTable::merge(ItemTable &&other)
{
    if (m_items.empty() && m_locations.empty()) {
        m_items = std::move(other.m_items);
        m_locations = std::move(other.m_locations);
        for (auto &[id, entry] : m_items) {
            entry.run = 0;
            for (PathSeen &seen : entry.pathsSeen) {
                seen.run = 0;
            }
        }
        for (auto &[path, location] : m_locations) {
            location.run = 0;
        }
        other.m_items.clear();
        other.m_locations.clear();
        return;
    }
    while (!other.m_items.empty()) {
        auto node = other.m_items.extract(other.m_items.begin());
        const auto found = m_items.find(node.key());
        if (found == m_items.end()) {
            node.mapped().run = 0;
            for (PathSeen &seen : node.mapped().pathsSeen) {
                seen.run = 0;
            }
            m_items.insert(std::move(node));
        } else {
            combine(found->second, std::move(node.mapped()));
        }
    }
    while (!other.m_locations.empty()) {
        auto node = other.m_locations.extract(other.m_locations.begin());
        node.mapped().run = 0;
        const auto found = m_locations.find(node.key());
        if (found == m_locations.end()) {
            m_locations.insert(std::move(node));
        } else {
            if (found->second.at < node.mapped().at) {
                found->second.identity = node.mapped().identity;
                found->second.at = std::move(node.mapped().at);
            }
            found->second.run = 0;
        }
    }
}

std::int64_t ItemTable::logicalBytes() const noexcept
{
    std::int64_t total = 0;
    for (const auto &[id, entry] : m_items) {
        total = saturatingAdd(total, entry.item.logicalBytes);
    }
    return total;
}

const FileIdentity *ItemTable::locationOf(const Text &path) const
{
    const auto found = m_locations.find(path);
    return found == m_locations.end() ? nullptr : &found->second.identity;
}

} // namespace orvik
