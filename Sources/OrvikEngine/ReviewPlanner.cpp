#include "OrvikEngine/ReviewPlanner.h"

#include <algorithm>
#include <utility>

#include "OrvikApplication/Text/Uuid.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/ReviewRecipes.h"

namespace orvik
{
namespace
{

// The recipe: by rule id, else by category, else the inspection recipe; the first line that
// applies decides. `rule` is the planner's entry for the classification's id, if any.
ReviewGuidance recipe(const Classification &classification, const ReviewRecipes::RuleReview *rule)
{
    using namespace ReviewRecipes;
    const RuleRecipe byRule = rule != nullptr ? rule->recipe : RuleRecipe::byCategory;
    switch (byRule) {
    case RuleRecipe::simulatorDevice:
        return simulatorDevice();
    case RuleRecipe::simulatorSoftware:
        return simulatorSoftware(classification);
    case RuleRecipe::buildFiles:
        return buildFiles();
    case RuleRecipe::downloads:
        return downloads(classification, sourceURL(rule->source));
    case RuleRecipe::generatedMedia:
        return generatedMedia(classification, sourceURL(rule->source));
    case RuleRecipe::deviceBackup:
        return deviceBackup();
    case RuleRecipe::appArchive:
        return appArchive();
    case RuleRecipe::storedEnvironments:
    case RuleRecipe::byCategory:
        break;
    }
    const std::string_view id = classification.ruleID.view();
    const auto environmentSource = [&] {
        if (rule != nullptr) {
            return sourceURL(rule->source);
        }
        return sourceURL(mentionsDocker(id) ? SourcePage::docker : SourcePage::none);
    };
    if (classification.category == StorageCategory::virtualMachines) {
        return storedEnvironments(classification, environmentSource());
    }
    if (classification.category == StorageCategory::cloudData) {
        return cloudFiles(classification);
    }
    if (byRule == RuleRecipe::storedEnvironments || mentionsDocker(id)) {
        return storedEnvironments(classification, environmentSource());
    }
    if (classification.category == StorageCategory::packagesAndArchives) {
        return installerOrArchive(classification);
    }
    if (classification.category == StorageCategory::systemManaged) {
        return systemFiles(classification);
    }
    return inspection(classification, std::nullopt);
}

// The recipe with the command of the rule's tool, when the rule names one.
ReviewGuidance recipeWithCommand(const Classification &classification, const ReviewRecipes::RuleReview *rule)
{
    ReviewGuidance guidance = recipe(classification, rule);
    if (rule != nullptr && !rule->command.empty()) {
        guidance.command = Text::literal(rule->command);
    }
    return guidance;
}

Text joined(std::string_view base, std::string_view rest)
{
    std::string path;
    path.reserve(base.size() + 1 + rest.size());
    path.append(base);
    path.push_back('/');
    path.append(rest);
    return Text(std::move(path));
}

} // namespace

namespace ReviewPlanner
{

std::string reviewBase(const Classification &classification, std::string_view rootPath, std::string_view homePath)
{
    const auto found = std::find_if(classification.evidence.begin(), classification.evidence.end(), [](const auto &e) {
        return e.kind == EvidenceKind::path || e.kind == EvidenceKind::storageFamily;
    });
    if (found == classification.evidence.end()) {
        return std::string(rootPath);
    }
    const std::string_view value = found->value.view();
    // The evidence holds the home abbreviation; "~" alone stands for the home folder itself.
    if (value == "~" || value.starts_with("~/")) {
        std::string base;
        base.reserve(homePath.size() + value.size());
        base.append(homePath);
        base.append(value.substr(1));
        return base;
    }
    return std::string(value);
}

Classification enrich(Classification classification, const StorageObservation &observation, std::string_view homePath)
{
    const Text base = reviewBase(classification, observation.rootPath(), homePath);
    // Items are told apart by the components of the normalised path, so that "." and ".." in an
    // observed path can never name a review folder outside the item.
    std::string normalized;
    std::string_view path = observation.path();
    if (!LexicalPath::isNormalized(path)) {
        normalized = LexicalPath::normalize(path);
        path = normalized;
    }
    PreparedReview(classification).complete(classification, base, path);
    return classification;
}

} // namespace ReviewPlanner

PreparedReview::PreparedReview(const Classification &classification)
    : PreparedReview(classification, ReviewRecipes::findRuleReview(classification.ruleID.view()))
{
}

PreparedReview::PreparedReview(const Classification &classification, const ReviewRecipes::RuleReview *rule)
    : PreparedReview(
        classification, recipeWithCommand(classification, rule), rule != nullptr ? rule->naming : ItemNaming::none)
{
}

PreparedReview::PreparedReview(const Classification &classification, ReviewGuidance guidance, ItemNaming naming)
    : m_naming(naming)
{
    if (guidance.summary.view().empty()) {
        guidance.summary = classification.explanation;
    }
    m_recipe = std::move(guidance);
    if (m_naming == ItemNaming::simulatorDevice) {
        m_supportFileInspection = ReviewRecipes::simulatorSupportFileInspection(classification);
        m_devicesFolderInspection = ReviewRecipes::inspection(classification, std::nullopt);
    }
}

PreparedReview::Choice PreparedReview::plan(
    Classification &classification, const Text &base, std::string_view path) const
{
    classification.reviewPath = base;
    classification.reviewName = std::nullopt;
    if (m_naming == ItemNaming::none) {
        return Choice::recipe;
    }
    // The components of the path below the base; none when the path is not below it.
    const std::string_view baseView = base.view();
    std::string_view rest;
    if (path.size() > baseView.size() + 1 && path.starts_with(baseView) && path[baseView.size()] == '/') {
        rest = path.substr(baseView.size() + 1);
    }
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return m_naming == ItemNaming::simulatorDevice ? Choice::devicesFolderInspection : Choice::recipe;
    }
    const std::size_t firstEnd = std::min(rest.find('/'), rest.size());
    const std::string_view first = rest.substr(0, firstEnd);
    switch (m_naming) {
    case ItemNaming::none:
        break;
    case ItemNaming::simulatorDevice: {
        classification.reviewPath = joined(baseView, first);
        if (parseUuid(first).has_value()) {
            std::string name("Test device · ");
            name.append(first.substr(0, 8));
            classification.reviewName = Text(std::move(name));
            return Choice::recipe;
        }
        std::string name("Simulator support file · ");
        name.append(first);
        classification.reviewName = Text(std::move(name));
        return Choice::supportFileInspection;
    }
    case ItemNaming::folder:
        classification.reviewPath = joined(baseView, first);
        classification.reviewName = Text(first);
        break;
    case ItemNaming::archive: {
        // The archive bundle inside its date folder, or the date folder when that is all there is.
        std::string_view second;
        if (firstEnd < rest.size()) {
            const std::string_view after = rest.substr(firstEnd + 1);
            second = after.substr(0, std::min(after.find('/'), after.size()));
        }
        if (second.empty()) {
            classification.reviewPath = joined(baseView, first);
            classification.reviewName = Text(first);
        } else {
            classification.reviewPath = joined(baseView, rest.substr(0, firstEnd + 1 + second.size()));
            classification.reviewName = Text(second);
        }
        break;
    }
    }
    return Choice::recipe;
}

const SharedValue<ReviewGuidance> &PreparedReview::chosen(Choice choice) const noexcept
{
    switch (choice) {
    case Choice::recipe:
        break;
    case Choice::supportFileInspection:
        return m_supportFileInspection;
    case Choice::devicesFolderInspection:
        return m_devicesFolderInspection;
    }
    return m_recipe;
}

void PreparedReview::complete(Classification &classification, const Text &base, std::string_view path) const
{
    const SharedValue<ReviewGuidance> &guidance = chosen(plan(classification, base, path));
    classification.nextStep = guidance->nextStep;
    classification.guidance = guidance;
}

} // namespace orvik
