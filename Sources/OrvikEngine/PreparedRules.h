#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/PathRule.h"
#include "OrvikEngine/ReviewPlanner.h"

namespace orvik
{

// A rule list prepared for one home folder: the index that finds the first rule accepting a path,
// and every rule's classification finished as far as it is the same for every path the rule
// accepts. A prefix rule's evidence is the home abbreviation of its full prefix, and its review
// folder that prefix; only the rules that name their items (see PreparedReview) and the extension
// rules (whose evidence and review folder are the file itself) are completed per path.
//
// Immutable after construction; safe to use from any thread. The rule list must outlive it.
class PreparedRules
{
public:
    // `homePath` is the normalised home folder (empty: none, so no home rule accepts anything).
    PreparedRules(const std::vector<PathRule> &rules, std::string_view homePath);

    // Sets `out` to the complete classification by the first rule that accepts the normalised
    // `path` and returns true; returns false, leaving `out` untouched, when no rule accepts it.
    // Assigning into `out` reuses the storage of its vectors.
    bool classify(std::string_view path, StorageEntryKind kind, Classification &out) const;

private:
    struct PreparedRule {
        Classification finished; // all but per-item review path and name (and an extension rule's evidence)
        Text base; // the review folder of a prefix rule
        PreparedReview review;
        bool needsCompletion = false; // per-item naming, or an extension rule
    };

    std::string m_homePath;
    CatalogIndex m_index;
    std::vector<PreparedRule> m_rules; // in the order of the rule list
};

} // namespace orvik
