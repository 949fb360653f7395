#pragma once

#include <string_view>
#include <vector>

#include "OrvikEngine/PathRule.h"

// The rule sets of the catalogue. Each set is a constant list of rules, built once on first use
// (thread-safe) and shared for the life of the process; within a set the rules stand in the
// order in which they must be tried. DetectorCatalog::rules() concatenates the sets.
namespace orvik
{

namespace AppleRules
{
const std::vector<PathRule> &all(); // 14 rules
}
namespace DeveloperRules
{
const std::vector<PathRule> &all(); // 32 rules
}
namespace CreativeRules
{
const std::vector<PathRule> &all(); // 7 rules
}
namespace ProductivityRules
{
const std::vector<PathRule> &all(); // 9 rules
}
namespace CloudAndOfficeRules
{
const std::vector<PathRule> &all(); // 6 rules
}
namespace VirtualMachineRules
{
const std::vector<PathRule> &all(); // 5 rules
}
namespace SystemRules
{
const std::vector<PathRule> &all(); // 14 rules
}

namespace RuleSetSupport
{

// A rule written with string literals. Every text must have static storage duration: the rule
// refers to it instead of copying it. An empty owner or next step means the rule has none.
struct LiteralRule {
    std::string_view id = {}; // one of RuleIds
    RuleMatcher matcher;
    StorageCategory category = StorageCategory::unclassified;
    std::string_view displayName = {};
    std::string_view owner = {};
    RiskLevel risk = RiskLevel::unknown;
    Confidence confidence = Confidence::low;
    std::string_view explanation = {};
    std::string_view whyLarge = {};
    std::string_view nextStep = {};
};

inline PathRule literalRule(const LiteralRule &rule)
{
    const auto optionalText = [](std::string_view text) {
        return text.empty() ? std::nullopt : std::optional<Text>(Text::literal(text));
    };
    return PathRule{
        .id = Text::literal(rule.id),
        .matcher = rule.matcher,
        .category = rule.category,
        .displayName = Text::literal(rule.displayName),
        .owner = optionalText(rule.owner),
        .explanation = Text::literal(rule.explanation),
        .whyLarge = Text::literal(rule.whyLarge),
        .nextStep = optionalText(rule.nextStep),
        .risk = rule.risk,
        .confidence = rule.confidence,
    };
}

} // namespace RuleSetSupport

} // namespace orvik
