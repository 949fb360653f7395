#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/PathRule.h"
#include "OrvikEngine/ReviewPlanner.h"
#include "OrvikEngine/Rules/RuleIds.h"

// The guidance recipes of the review planner, and how a catalogue rule that is not reviewed by its
// category alone is given its own review: every such rule carries it (PathRule::review), like the
// rules that write their review out in full.
namespace orvik::ReviewRecipes
{

// True when the id of an item no catalogue rule accepts stands for Docker's stored environments:
// the generic areas name their ids after the app folder ("generic.containers.com.docker.docker"),
// so the planner gives such ids Docker's recipe and page, and the generic areas do not reuse a
// review prepared for other ids of their area.
[[nodiscard]] inline bool mentionsDocker(std::string_view lowercasedID) noexcept
{
    return lowercasedID.find("docker") != std::string_view::npos;
}

// The recipe a catalogue rule is given.
enum class RuleRecipe {
    simulatorDevice,
    simulatorSoftware,
    buildFiles,
    downloads,
    generatedMedia,
    deviceBackup,
    appArchive,
    // Stored environments, unless the classification's category has a recipe that is chosen
    // before it (virtual machines, cloud files).
    storedEnvironments,
    // None of its own: the category decides. (The rule has a review for the naming of its items.)
    byCategory,
};

// A documentation page that depends on the rule.
enum class SourcePage { none, gradle, npm, homebrew, finalCut, adobeMediaCache, docker };

// How a catalogue rule is reviewed: the recipe and the page it names.
struct RulePlan {
    RuleRecipe recipe = RuleRecipe::byCategory;
    SourcePage source = SourcePage::none;
};

// The recipe for `classification`: by the rule's plan, else by its category, else the inspection
// recipe; the first line that applies decides. `plan` is null for an item no catalogue rule
// accepts (the generic areas, the unidentified entries): its category decides, and an id that
// mentions Docker gets Docker's stored environments.
[[nodiscard]] ReviewGuidance recipeFor(const Classification &classification, const RulePlan *plan);

// A catalogue rule's own review (PathRule::review), made as the planner makes it for the
// classification the rule gives: the recipe of `plan`, items told apart as `naming` says, and the
// owning tool's documented command that shows or reclaims the space (empty: none).
[[nodiscard]] std::shared_ptr<const RuleReviewText> ruleReview(
    const PathRule &rule, RulePlan plan, ItemNaming naming = ItemNaming::none, std::string_view command = {});

// The address of a page; none for SourcePage::none.
[[nodiscard]] std::optional<Text> sourceURL(SourcePage page);

// The recipes. Those taking a classification read its explanation (as the summary), owner or
// level; the others are the same for every classification. `source` is the guidance's page.
[[nodiscard]] ReviewGuidance simulatorDevice();
// Xcode's or, for an owner "Android Studio", Android Studio's.
[[nodiscard]] ReviewGuidance simulatorSoftware(const Classification &classification);
[[nodiscard]] ReviewGuidance buildFiles();
[[nodiscard]] ReviewGuidance downloads(const Classification &classification, std::optional<Text> source);
[[nodiscard]] ReviewGuidance generatedMedia(const Classification &classification, std::optional<Text> source);
[[nodiscard]] ReviewGuidance deviceBackup();
[[nodiscard]] ReviewGuidance appArchive();
[[nodiscard]] ReviewGuidance storedEnvironments(const Classification &classification, std::optional<Text> source);
[[nodiscard]] ReviewGuidance cloudFiles(const Classification &classification);
[[nodiscard]] ReviewGuidance installerOrArchive(const Classification &classification);
[[nodiscard]] ReviewGuidance systemFiles(const Classification &classification);
// The generic inspection recipe; its summary is `summary`, or the classification's explanation.
[[nodiscard]] ReviewGuidance inspection(const Classification &classification, std::optional<Text> summary);
// The inspection recipe for a file or folder among simulator devices that is not a device.
[[nodiscard]] ReviewGuidance simulatorSupportFileInspection(const Classification &classification);

} // namespace orvik::ReviewRecipes
