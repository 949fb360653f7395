#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "OrvikEngine/PathRule.h"
#include "OrvikEngine/ReviewRecipes.h"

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

// The Linux catalogue (LinuxCatalogProfile), in the order its rules are tried.
namespace LinuxRules
{
const std::vector<PathRule> &all();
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

// A rule's own review written with string literals (see RuleReviewText). The summary is the
// rule's explanation; empty fallback steps are left out; the page is `sourceHost` (one of
// DocumentationSites) followed by `sourcePath`, or none when the host is empty.
struct LiteralReview {
    ReviewKind kind = ReviewKind::unknown;
    std::string_view consequence = {};
    std::string_view recovery = {};
    std::string_view nextStep = {};
    std::string_view fallbackTitle = {};
    std::array<std::string_view, 3> fallbackSteps = {};
    std::string_view command = {}; // empty: none
    std::string_view sourceHost = {};
    std::string_view sourcePath = {};
    ItemNaming naming = ItemNaming::none;
    std::string_view itemCommand = {}; // with folder naming; empty: none (see RuleReviewText)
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
        .review = nullptr,
    };
}

// A rule that carries its own review; its next step is the review's.
inline PathRule literalRule(const LiteralRule &rule, const LiteralReview &review)
{
    PathRule built = literalRule(rule);
    auto text = std::make_shared<RuleReviewText>();
    text->guidance.kind = review.kind;
    text->guidance.consequence = Text::literal(review.consequence);
    text->guidance.recovery = Text::literal(review.recovery);
    text->guidance.nextStep = Text::literal(review.nextStep);
    text->guidance.fallbackTitle = Text::literal(review.fallbackTitle);
    for (const std::string_view step : review.fallbackSteps) {
        if (!step.empty()) {
            text->guidance.fallbackSteps.push_back(Text::literal(step));
        }
    }
    if (!review.command.empty()) {
        text->guidance.command = Text::literal(review.command);
    }
    if (!review.sourceHost.empty()) {
        std::string address(review.sourceHost);
        address.append(review.sourcePath);
        text->guidance.sourceURL = Text(std::move(address));
    }
    text->naming = review.naming;
    text->itemCommand = Text::literal(review.itemCommand);
    built.nextStep = Text::literal(review.nextStep);
    built.review = std::move(text);
    return built;
}

// `rule` with the review the planner's recipe `plan` makes for it (ReviewRecipes::ruleReview): for
// rules whose texts come from the shared recipes rather than written out in full.
inline PathRule reviewedAs(
    PathRule rule, ReviewRecipes::RulePlan plan, ItemNaming naming = ItemNaming::none, std::string_view command = {})
{
    rule.review = ReviewRecipes::ruleReview(rule, plan, naming, command);
    return rule;
}

} // namespace RuleSetSupport

} // namespace orvik
