#include "OrvikEngine/UnidentifiedEntries.h"

#include <algorithm>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/ClassificationSupport.h"
#include "OrvikEngine/ReviewPlanner.h"
#include "OrvikEngine/Rules/RuleIds.h"

namespace orvik
{
namespace
{

using ClassificationSupport::concat;
using ClassificationSupport::literal;
using ClassificationSupport::lookup;

std::string_view lastComponent(std::string_view path) noexcept
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

UnidentifiedEntries::UnidentifiedEntries(
    std::uint64_t owner, std::string_view homePath, const AreaClassifying &names, const UnidentifiedNaming &naming)
    : m_owner(owner)
    , m_homePath(homePath)
    , m_names(&names)
    , m_naming(&naming)
{
}

const Classification &UnidentifiedEntries::classify(const StorageObservation &observation, std::string_view path) const
{
    // The anchor: the root, or the first folder below it (the first two in the app areas).
    std::string normalizedRoot;
    std::string_view root = observation.rootPath();
    if (!LexicalPath::isNormalized(root)) {
        normalizedRoot = LexicalPath::normalize(root);
        root = normalizedRoot;
    }
    std::string_view anchor = root;
    // The root "/" already ends with the separator that follows any other root.
    const std::size_t separator = root.ends_with('/') ? 0 : 1;
    if (path.size() > root.size() + separator && path.starts_with(root)
        && (separator == 0 || path[root.size()] == '/')) {
        const std::size_t start = root.size() + separator;
        const std::string_view rest = path.substr(start);
        const std::size_t firstEnd = std::min(rest.find('/'), rest.size());
        std::size_t keptEnd = firstEnd;
        if (firstEnd < rest.size()
            && std::find(m_naming->twoLevelAreas.begin(), m_naming->twoLevelAreas.end(), rest.substr(0, firstEnd))
                != m_naming->twoLevelAreas.end()) {
            keptEnd = std::min(rest.find('/', firstEnd + 1), rest.size());
        }
        anchor = path.substr(0, start + keptEnd);
    }

    auto &cache = ClassificationCache::forThisThread();
    if (const Classification *known = cache.find(m_owner, ClassificationCache::kUnidentifiedTag, anchor)) {
        return *known;
    }

    const std::string_view last = lastComponent(anchor);
    Text areaName;
    if (m_naming->namesLibraries && last == "Library") {
        // The user's own Library holds hidden app files; any other Library is shared.
        const bool ownLibrary = !m_homePath.empty() && LexicalPath::isAtOrBelow(anchor, m_homePath);
        areaName = literal(ownLibrary ? "hidden app files" : "shared app files");
    } else if (last.empty()) {
        areaName = literal("top-level files"); // the root "/" itself
    } else if (const auto known = lookup(m_naming->areaNames, last)) {
        areaName = literal(*known);
    } else {
        const std::string lowercasedLast = UnicodeText::lowercased(last);
        areaName = concat({m_names->friendlyName(last, lowercasedLast).view(), " files"});
    }

    Text evidence(abbreviateHome(anchor, m_homePath));
    std::string ruleID(RuleIds::kUnknownPrefix);
    UnicodeText::appendLowercased(ruleID, evidence.view());
    std::string explanation("These files are in ");
    UnicodeText::appendLowercased(explanation, areaName.view());
    explanation.append(", but no reliable storage standard identifies their exact purpose.");

    Classification classification;
    classification.ruleID = Text(std::move(ruleID));
    classification.category = StorageCategory::unclassified;
    classification.displayName = concat({"Unidentified ", areaName.view()});
    classification.explanation = Text(std::move(explanation));
    classification.whyLarge =
        literal("This location may contain files from an app or tool the current rule set does not recognize yet.");
    classification.risk = RiskLevel::unknown;
    classification.confidence = Confidence::low;
    classification.level = ExplanationLevel::unknown;
    classification.evidence = {StorageEvidence{EvidenceKind::path, std::move(evidence)}};
    PreparedReview(classification).complete(classification, Text(anchor), path);
    return cache.store(m_owner, ClassificationCache::kUnidentifiedTag, anchor, std::move(classification));
}

} // namespace orvik
