#include "OrvikEngine/ReviewPlanner.h"

#include <algorithm>
#include <utility>

#include "OrvikApplication/Text/Uuid.h"
#include "OrvikApplication/UnreadableAreas.h"
#include "OrvikEngine/ReviewRecipes.h"

namespace orvik
{
namespace
{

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

} // namespace ReviewPlanner

PreparedReview::PreparedReview(const Classification &classification)
    : PreparedReview(classification, ReviewRecipes::recipeFor(classification, nullptr), ItemNaming::none)
{
}

PreparedReview::PreparedReview(
    const Classification &classification, ReviewGuidance guidance, ItemNaming naming, Text itemCommand)
    : m_naming(naming)
    , m_itemCommand(std::move(itemCommand))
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
    addItemCommand(classification);
}

void PreparedReview::addItemCommand(Classification &classification) const
{
    if (m_itemCommand.view().empty() || m_naming != ItemNaming::folder || !classification.reviewName
        || !classification.guidance) {
        return;
    }
    const std::string_view name = classification.reviewName->view();
    const bool plain = !name.empty() && !name.starts_with('-') && std::all_of(name.begin(), name.end(), [](char c) {
        return c >= ' ' && c <= '~';
    });
    if (!plain) {
        return;
    }
    std::string step(classification.nextStep.view());
    step.append(" To remove this one, run: ");
    step.append(m_itemCommand.view());
    step.push_back(' ');
    step.append(UnreadableAreas::shellQuoted(name));
    classification.nextStep = Text(std::move(step));
    // Only items with a name of their own get a guidance of their own.
    ReviewGuidance own = *classification.guidance;
    own.nextStep = classification.nextStep;
    classification.guidance = std::move(own);
}

} // namespace orvik
