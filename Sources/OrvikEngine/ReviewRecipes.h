#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/Text.h"
#include "OrvikEngine/ReviewPlanner.h"
#include "OrvikEngine/Rules/RuleIds.h"

// The data of the review planner: the guidance recipes, and the catalogue rules that the planner
// treats apart by id (their recipe, how their items are told apart, their documentation page).
// Which recipe applies to a classification is the planner's decision (ReviewPlanner.cpp).
namespace orvik::ReviewRecipes
{

// True when an id that no table lists stands for Docker's stored environments: the generic areas
// name their ids after the app folder ("generic.containers.com.docker.docker"), so the planner
// gives such ids Docker's recipe and page, and the generic areas do not reuse a review prepared
// for other ids of their area.
[[nodiscard]] inline bool mentionsDocker(std::string_view lowercasedID) noexcept
{
    return lowercasedID.find("docker") != std::string_view::npos;
}

// The recipe a rule is given by its id.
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
    // None by id: the category decides. The rule is listed for the naming of its items.
    byCategory,
};

// A documentation page that depends on the rule.
enum class SourcePage { none, gradle, npm, homebrew, finalCut, adobeMediaCache, docker };

struct RuleReview {
    std::string_view ruleID;
    RuleRecipe recipe = RuleRecipe::byCategory;
    ItemNaming naming = ItemNaming::none;
    SourcePage source = SourcePage::none;
    // The owning tool's documented command that shows or reclaims the space; empty: none.
    std::string_view command = {};
};

// Every catalogue rule the planner knows by id, each once. Rules not listed get the recipe of
// their category and are reviewed as one location.
inline constexpr std::array kRuleReviews{
    RuleReview{RuleIds::kDeveloperXcodeSimulatorDevices,
        RuleRecipe::simulatorDevice,
        ItemNaming::simulatorDevice,
        SourcePage::none,
        "xcrun simctl delete unavailable"},
    RuleReview{RuleIds::kDeveloperXcodeTestDevices, RuleRecipe::simulatorDevice, ItemNaming::simulatorDevice},
    RuleReview{RuleIds::kDeveloperXcodeRuntimes,
        RuleRecipe::simulatorSoftware,
        ItemNaming::folder,
        SourcePage::none,
        "xcrun simctl runtime list"},
    RuleReview{RuleIds::kDeveloperXcodeRuntimeImages, RuleRecipe::simulatorSoftware, ItemNaming::folder},
    RuleReview{RuleIds::kDeveloperAndroidSdk, RuleRecipe::simulatorSoftware},
    RuleReview{RuleIds::kDeveloperXcodeDeviceSupport, RuleRecipe::simulatorSoftware, ItemNaming::folder},
    RuleReview{RuleIds::kDeveloperXcodeDerivedData, RuleRecipe::buildFiles, ItemNaming::folder},
    RuleReview{RuleIds::kDeveloperGradleCaches, RuleRecipe::downloads, ItemNaming::none, SourcePage::gradle},
    RuleReview{RuleIds::kDeveloperGradleWrapperDownloads, RuleRecipe::downloads, ItemNaming::none, SourcePage::gradle},
    RuleReview{RuleIds::kDeveloperGradleDownloadedJdks, RuleRecipe::downloads, ItemNaming::none, SourcePage::gradle},
    RuleReview{RuleIds::kDeveloperNpmCache,
        RuleRecipe::downloads,
        ItemNaming::none,
        SourcePage::npm,
        "npm cache clean --force"},
    RuleReview{RuleIds::kDeveloperHomebrewCaches,
        RuleRecipe::downloads,
        ItemNaming::none,
        SourcePage::homebrew,
        "brew cleanup"},
    RuleReview{RuleIds::kDeveloperSwiftPackageManager, RuleRecipe::downloads},
    RuleReview{RuleIds::kDeveloperCocoapodsCache, RuleRecipe::downloads},
    RuleReview{RuleIds::kCreativeAdobeCommonMediaCache,
        RuleRecipe::generatedMedia,
        ItemNaming::none,
        SourcePage::adobeMediaCache},
    RuleReview{RuleIds::kCreativeFinalCutCaches, RuleRecipe::generatedMedia, ItemNaming::none, SourcePage::finalCut},
    RuleReview{RuleIds::kAppleMobileDeviceBackups, RuleRecipe::deviceBackup, ItemNaming::folder},
    RuleReview{RuleIds::kDeveloperXcodeArchives, RuleRecipe::appArchive, ItemNaming::archive},
    RuleReview{RuleIds::kDeveloperAndroidVirtualDevices, RuleRecipe::storedEnvironments, ItemNaming::folder},
    RuleReview{RuleIds::kDeveloperDockerGroupData,
        RuleRecipe::storedEnvironments,
        ItemNaming::none,
        SourcePage::docker,
        "docker system df"},
    RuleReview{RuleIds::kDeveloperDockerContainerData,
        RuleRecipe::storedEnvironments,
        ItemNaming::none,
        SourcePage::docker,
        "docker system df"},
    RuleReview{RuleIds::kDeveloperDockerHome,
        RuleRecipe::storedEnvironments,
        ItemNaming::none,
        SourcePage::docker,
        "docker system df"},
    RuleReview{RuleIds::kVirtualizationParallels, RuleRecipe::byCategory, ItemNaming::folder},
    RuleReview{RuleIds::kVirtualizationVmware, RuleRecipe::byCategory, ItemNaming::folder},
    RuleReview{RuleIds::kVirtualizationVirtualbox, RuleRecipe::byCategory, ItemNaming::folder},
};

// The entry of kRuleReviews for `ruleID`, or null.
[[nodiscard]] const RuleReview *findRuleReview(std::string_view ruleID) noexcept;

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
