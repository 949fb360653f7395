#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/SharedValue.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/ItemNaming.h"

namespace orvik
{

// Completes classifications before they leave the classification engine: the folder to review
// (reviewPath), the name of the one thing an item stands for (reviewName: a simulator device, a
// backup, a project's build folder, a virtual machine, an archive...), and the review guidance:
// the rule's own review (PathRule::review), else by category, else a generic inspection recipe. The guidance's next
// step becomes the classification's nextStep. Pure; safe to call from any thread. The recipes are
// in ReviewRecipes.h.
namespace ReviewPlanner
{

// The folder to review before items are told apart: the value of the first evidence of kind path
// or storageFamily, with a leading "~" read as the home folder, or `rootPath` when there is no
// such evidence.
std::string reviewBase(const Classification &classification, std::string_view rootPath, std::string_view homePath);

} // namespace ReviewPlanner

// What the planner decides for a classification before it sees the observed path: the guidance
// recipe and how the items of a rule are told apart. Preparing once for classifications that
// differ only in their evidence (one per rule, one per app folder kind) and completing each of
// them gives each its review without rebuilding the guidance.
class PreparedReview
{
public:
    // The review of an item without a rule of its own (ReviewRecipes::recipeFor with no plan),
    // reviewed as one location.
    explicit PreparedReview(const Classification &classification);
    // A review that gives `guidance` (its summary, when empty, the classification's explanation)
    // and names items as `naming` says, whatever the classification's id and category. With
    // folder naming and an `itemCommand`, an item's next step ends with that command for it, the
    // folder's name added as one shell word, when the name is plain printable ASCII that does not
    // begin with "-" (anything else could read as an option or show as something else).
    PreparedReview(
        const Classification &classification, ReviewGuidance guidance, ItemNaming naming, Text itemCommand = {});

    // Sets nextStep, reviewPath, reviewName and guidance of `classification`, a classification
    // with the same ruleID, category, owner, explanation and level as the prepared one. `base` is
    // ReviewPlanner::reviewBase of it; `path` is the observation's normalised path. Every
    // classification completed by one preparation shares its guidance.
    void complete(Classification &classification, const Text &base, std::string_view path) const;

    // True when review path and name depend on the observed path (the per-item rules).
    [[nodiscard]] bool namesItems() const noexcept { return m_naming != ItemNaming::none; }

private:
    enum class Choice { recipe, supportFileInspection, devicesFolderInspection };

    // Sets review path and name for the observed path and says which guidance applies.
    Choice plan(Classification &classification, const Text &base, std::string_view path) const;
    [[nodiscard]] const SharedValue<ReviewGuidance> &chosen(Choice choice) const noexcept;
    // Ends the next step of an item named by its folder with the item's own command.
    void addItemCommand(Classification &classification) const;

    ItemNaming m_naming = ItemNaming::none;
    SharedValue<ReviewGuidance> m_recipe;
    Text m_itemCommand;
    // Simulator devices: a folder that is not a device, and the devices folder itself.
    SharedValue<ReviewGuidance> m_supportFileInspection;
    SharedValue<ReviewGuidance> m_devicesFolderInspection;
};

} // namespace orvik
