#include "OrvikEngine/PreparedRules.h"

#include <utility>

#include "OrvikDomain/LexicalPath.h"

namespace orvik
{

PreparedRules::PreparedRules(const std::vector<PathRule> &rules, std::string_view homePath)
    : m_homePath(homePath)
    , m_index(rules, m_homePath)
{
    // Everything but per-item naming and the file of an extension rule is the same for every
    // observation a rule accepts.
    m_rules.reserve(rules.size());
    for (const PathRule &rule : rules) {
        Classification finished;
        finished.ruleID = rule.id;
        finished.category = rule.category;
        finished.displayName = rule.displayName;
        finished.owner = rule.owner;
        finished.explanation = rule.explanation;
        finished.whyLarge = rule.whyLarge;
        finished.nextStep = rule.nextStep.value_or(Text{});
        finished.risk = rule.risk;
        finished.confidence = rule.confidence;
        finished.level = rule.confidence == Confidence::high ? ExplanationLevel::known : ExplanationLevel::ownerKnown;
        PreparedReview review = rule.review != nullptr
            ? PreparedReview(finished, rule.review->guidance, rule.review->naming, rule.review->itemCommand)
            : PreparedReview(finished);
        Text base;
        bool needsCompletion = review.namesItems();
        switch (rule.matcher.kind()) {
        case RuleMatcher::Kind::homePrefix:
        case RuleMatcher::Kind::absolutePrefix: {
            // The full prefix as a match returns it; its abbreviation is the evidence, and the
            // planner reads the evidence back into this same folder.
            const std::string prefix = rule.matcher.kind() == RuleMatcher::Kind::homePrefix
                ? m_homePath + "/" + rule.matcher.prefix()
                : rule.matcher.prefix();
            finished.evidence = {StorageEvidence{EvidenceKind::path, Text(abbreviateHome(prefix, m_homePath))}};
            base = Text(ReviewPlanner::reviewBase(finished, {}, m_homePath));
            break;
        }
        case RuleMatcher::Kind::fileExtensions:
            needsCompletion = true;
            break;
        }
        if (!needsCompletion) {
            review.complete(finished, base, {});
        }
        m_rules.push_back(PreparedRule{std::move(finished), std::move(base), std::move(review), needsCompletion});
    }
}

bool PreparedRules::classify(std::string_view path, StorageEntryKind kind, Classification &classification) const
{
    const auto match = m_index.firstMatch(path, kind);
    if (!match) {
        return false;
    }
    const PreparedRule &prepared = m_rules[match->rule];
    classification = prepared.finished;
    if (!prepared.needsCompletion) {
        return true;
    }
    if (match->fileType != nullptr) {
        // The file itself is the evidence and the folder to review (its abbreviation reads back
        // into the same path).
        classification.evidence = {StorageEvidence{EvidenceKind::fileType, *match->fileType},
            StorageEvidence{EvidenceKind::path, Text(abbreviateHome(path, m_homePath))}};
        prepared.review.complete(classification, Text(path), path);
    } else {
        prepared.review.complete(classification, prepared.base, path);
    }
    return true;
}

} // namespace orvik
