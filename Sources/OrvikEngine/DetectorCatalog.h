#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/PathRule.h"

namespace orvik
{

namespace DetectorCatalog
{

// Every rule in catalogue order: the Apple, developer, creative, productivity, cloud-and-office,
// virtual-machine and system sets, concatenated in that order (87 rules). Built once on first use
// (thread-safe) and shared for the life of the process. The first rule that accepts a path
// decides; a more specific prefix therefore always stands before a prefix that contains it.
const std::vector<PathRule> &rules();

// The first rule of `rules` that accepts the normalised `path`, tried one by one in order.
struct Match {
    std::size_t rule = 0; // index into the rule list
    std::string_view matched; // what the rule's matcher returned
};
std::optional<Match> firstMatchInOrder(
    const std::vector<PathRule> &rules, std::string_view path, std::string_view homePath, StorageEntryKind kind);

} // namespace DetectorCatalog

// The rules of a list indexed by path component for one home folder, answering exactly what
// DetectorCatalog::firstMatchInOrder answers without trying every rule: the prefixes form two
// trees of components (below the home folder and below "/"), so one walk down a path's components
// finds every prefix rule that accepts it; extensions are looked up in a small table. The rule
// with the smallest index among those that accept the path wins. Rules whose prefix is not in
// lexical normal form are tried one by one, so the answer never depends on the index.
// Immutable after construction; safe to use from any thread. The rule list must outlive it.
class CatalogIndex
{
public:
    CatalogIndex(const std::vector<PathRule> &rules, std::string_view homePath);

    struct Match {
        std::size_t rule = 0;
        std::string_view matched; // as DetectorCatalog::Match
        const Text *fileType = nullptr; // for an extension rule: the matched text, held by the index
    };
    [[nodiscard]] std::optional<Match> firstMatch(std::string_view path, StorageEntryKind kind) const;

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Node {
        std::vector<std::pair<std::string, std::uint32_t>> children; // component -> node
        std::uint32_t firstRule = kNone; // smallest index of the rules whose prefix ends here
    };
    struct Extension {
        std::string extension; // lower case, without the dot
        std::uint32_t firstRule = kNone;
        Text dotted;
    };

    void insert(std::uint32_t root, std::string_view relativePrefix, std::uint32_t rule);
    [[nodiscard]] const Extension *findExtension(std::string_view path) const;
    // Walks `rest` (a path below the tree's base, without the leading "/") down the tree; keeps in
    // `best` / `bestEnd` the smallest rule index met and where its prefix ends in `rest`.
    void walk(std::uint32_t root, std::string_view rest, std::uint32_t &best, std::size_t &bestEnd) const;

    const std::vector<PathRule> *m_rules;
    std::string m_homePath;
    std::vector<Node> m_nodes; // [0] the home tree's root, [1] the absolute tree's root
    std::vector<Extension> m_extensions;
    std::vector<std::uint32_t> m_unindexed; // rules tried one by one, in order
};

} // namespace orvik
