#include "OrvikEngine/ReviewRecipes.h"

#include <utility>
#include <vector>

#include "OrvikEngine/DocumentationSites.h"

namespace orvik::ReviewRecipes
{
namespace
{

using namespace std::string_view_literals;

Text literal(std::string_view text) noexcept
{
    return Text::literal(text);
}

std::vector<Text> literals(std::initializer_list<std::string_view> texts)
{
    std::vector<Text> result;
    result.reserve(texts.size());
    for (const auto text : texts) {
        result.push_back(Text::literal(text));
    }
    return result;
}

// A documentation page: the host setting followed by the page path.
Text page(std::string_view host, std::string_view path)
{
    std::string address;
    address.reserve(host.size() + path.size());
    address.append(host);
    address.append(path);
    return Text(std::move(address));
}

// `before` + the owner (or `replacement` without one) + `after`. Without an owner the text is the
// same for every classification, so callers keep that one as a constant.
Text ownerSentence(
    const Classification &classification, std::string_view before, std::string_view after, const Text &withoutOwner)
{
    if (!classification.owner) {
        return withoutOwner;
    }
    const std::string_view owner = classification.owner->view();
    std::string sentence;
    sentence.reserve(before.size() + owner.size() + after.size());
    sentence.append(before);
    sentence.append(owner);
    sentence.append(after);
    return Text(std::move(sentence));
}

Text withoutOwnerSentence(std::string_view before, std::string_view replacement, std::string_view after)
{
    std::string sentence;
    sentence.append(before);
    sentence.append(replacement);
    sentence.append(after);
    return Text(std::move(sentence));
}

} // namespace

ReviewGuidance recipeFor(const Classification &classification, const RulePlan *plan)
{
    const RuleRecipe byRule = plan != nullptr ? plan->recipe : RuleRecipe::byCategory;
    switch (byRule) {
    case RuleRecipe::simulatorDevice:
        return simulatorDevice();
    case RuleRecipe::simulatorSoftware:
        return simulatorSoftware(classification);
    case RuleRecipe::buildFiles:
        return buildFiles();
    case RuleRecipe::downloads:
        return downloads(classification, sourceURL(plan->source));
    case RuleRecipe::generatedMedia:
        return generatedMedia(classification, sourceURL(plan->source));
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
        if (plan != nullptr) {
            return sourceURL(plan->source);
        }
        return sourceURL(mentionsDocker(id) ? SourcePage::docker : SourcePage::none);
    };
    if (classification.category == StorageCategory::virtualMachines) {
        return storedEnvironments(classification, environmentSource());
    }
    if (classification.category == StorageCategory::cloudData) {
        return cloudFiles(classification);
    }
    if (byRule == RuleRecipe::storedEnvironments || (plan == nullptr && mentionsDocker(id))) {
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

std::shared_ptr<const RuleReviewText> ruleReview(
    const PathRule &rule, RulePlan plan, ItemNaming naming, std::string_view command)
{
    // The fields of the rule's classification the recipes read.
    Classification classification;
    classification.ruleID = rule.id;
    classification.category = rule.category;
    classification.owner = rule.owner;
    classification.explanation = rule.explanation;
    classification.level = rule.confidence == Confidence::high ? ExplanationLevel::known : ExplanationLevel::ownerKnown;
    auto review = std::make_shared<RuleReviewText>();
    review->guidance = recipeFor(classification, &plan);
    if (!command.empty()) {
        review->guidance.command = Text::literal(command);
    }
    review->naming = naming;
    return review;
}

std::optional<Text> sourceURL(SourcePage source)
{
    switch (source) {
    case SourcePage::none:
        break;
    case SourcePage::gradle: {
        static const Text gradle = page(DocumentationSites::kGradle, "/current/userguide/directory_layout.html");
        return gradle;
    }
    case SourcePage::npm: {
        static const Text npm = page(DocumentationSites::kNpm, "/cli/commands/npm-cache");
        return npm;
    }
    case SourcePage::homebrew: {
        static const Text homebrew = page(DocumentationSites::kHomebrew, "/Manpage");
        return homebrew;
    }
    case SourcePage::finalCut: {
        static const Text finalCut =
            page(DocumentationSites::kAppleSupport, "/guide/final-cut-pro/manage-render-files-ver68a8c250/mac");
        return finalCut;
    }
    case SourcePage::adobeMediaCache: {
        static const Text adobe = page(
            DocumentationSites::kAdobeHelp, "/premiere/desktop/troubleshooting/media-issues/manage-media-cache.html");
        return adobe;
    }
    case SourcePage::docker: {
        static const Text docker =
            page(DocumentationSites::kDocker, "/desktop/settings-and-maintenance/backup-and-restore/");
        return docker;
    }
    }
    return std::nullopt;
}

ReviewGuidance simulatorDevice()
{
    static const ReviewGuidance guidance{
        .kind = ReviewKind::simulatorDevice,
        .summary = literal("Apps and saved files inside one test iPhone or iPad."),
        .consequence = literal("You lose this device’s apps, accounts, databases, and test files."),
        .recovery = literal(
            "A fresh device is empty. Old test data needs a usable backup; its software must still be available."),
        .nextStep = literal("Need anything saved inside this device? Keep it. Otherwise, find the matching device in "
                            "Xcode’s Devices and Simulators window."),
        .fallbackTitle = literal("Not showing in Xcode?"),
        .fallbackSteps = literals({
            "This folder still takes space even if Xcode does not list it. That alone does not mean it is unused.",
            // Long steps are written as adjacent literals on purpose.
            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
            "Compare the device name and software below with the Xcode version you use. Another Xcode, missing "
            "software, or test tools may explain the mismatch.",
            "Show in Finder selects this device only. Its data folder can contain unique test work; do not remove the "
            "enclosing Devices folder.",
            "If the saved state matters, keep a verified backup on another disk. A new empty simulator is not a "
            "recovery of this data.",
            "Manual removal and restore are not validated for this device. Do not move it while simulator services "
            "may be running; quitting Xcode alone may not stop them. Use Apple’s support guidance to resolve the "
            "mismatch before removal.",
        }),
        .sourceURL = page(
            DocumentationSites::kAppleDeveloper, "/documentation/safari-developer-tools/adding-additional-simulators"),
        .command = std::nullopt,
    };
    return guidance;
}

ReviewGuidance simulatorSoftware(const Classification &classification)
{
    static const ReviewGuidance xcode{
        .kind = ReviewKind::simulatorRuntime,
        .summary = literal("Software used to run or debug particular device versions."),
        .consequence = literal("Projects or test devices that need this version may stop working."),
        .recovery =
            literal("You need compatible tools and the same download. Older versions may no longer be available."),
        .nextStep = literal("Review installed versions in Xcode Settings → Components."),
        .fallbackTitle = literal("Version missing from the app?"),
        .fallbackSteps = literals({
            "Compare the version or file name here with every tool version you still use. Shared software can serve "
            "several devices.",
            "Keep it if you cannot establish what depends on it. Do not remove shared software folders manually.",
        }),
        .sourceURL = page(DocumentationSites::kAppleDeveloper,
            "/documentation/xcode/downloading-and-installing-additional-xcode-components"),
        .command = std::nullopt,
    };
    static const ReviewGuidance android = [] {
        ReviewGuidance guidance = xcode;
        guidance.nextStep = literal("Review installed versions in Android Studio’s SDK Manager.");
        guidance.sourceURL = page(DocumentationSites::kAndroidDeveloper, "/studio/intro/update");
        return guidance;
    }();
    return classification.owner && *classification.owner == "Android Studio"sv ? android : xcode;
}

ReviewGuidance buildFiles()
{
    static const ReviewGuidance guidance{
        .kind = ReviewKind::buildFiles,
        .summary = literal("Working copies Xcode made while building this project."),
        .consequence =
            literal("The next build takes longer and may fail offline if packages must be downloaded again."),
        .recovery = literal("Keep your source project, required package versions, and working access to dependencies."),
        .nextStep =
            literal("If you can build this project again, quit Xcode and review this project’s folder in Finder."),
        .fallbackTitle = literal("How to make room"),
        .fallbackSteps = literals({
            "Verify your source project is saved outside this DerivedData folder and can be opened.",
            "Quit Xcode and any running builds. Move only this project’s DerivedData folder to Trash if its generated "
            "files are no longer needed.",
            "Reopen the source project and build the workflows you need before permanent removal. Restore from backup "
            "if unique files were put here by mistake.",
            "Files in Trash still take space. Emptying Trash removes the easy recovery path; do not empty unrelated "
            "items.",
        }),
        .sourceURL =
            page(DocumentationSites::kAppleDeveloper, "/documentation/xcode-release-notes/xcode-26-release-notes"),
        .command = std::nullopt,
    };
    return guidance;
}

ReviewGuidance downloads(const Classification &classification, std::optional<Text> source)
{
    static constexpr std::string_view kBefore = "Review old downloads using ";
    static constexpr std::string_view kAfter = "’s storage controls. Keep versions still needed by your projects.";
    static const Text withoutOwner = withoutOwnerSentence(kBefore, "the tool", kAfter);
    return ReviewGuidance{
        .kind = ReviewKind::downloads,
        .summary = classification.explanation,
        .consequence =
            literal("Builds may take longer or fail until the exact packages and tools are downloaded again."),
        .recovery = literal("Check network access, credentials, and availability of required versions first. Offline "
                            "copies may be valuable."),
        .nextStep = ownerSentence(classification, kBefore, kAfter, withoutOwner),
        .fallbackTitle = literal("No storage control available?"),
        .fallbackSteps = literals({
            "The folder shown here contains downloads, not proof that every version is unnecessary.",
            "Check your projects and tool documentation before changing it. Do not delete neighboring settings, keys, "
            "or source files.",
            "If a required version cannot be downloaded again, preserve a usable copy on another disk.",
        }),
        .sourceURL = std::move(source),
        .command = std::nullopt,
    };
}

ReviewGuidance generatedMedia(const Classification &classification, std::optional<Text> source)
{
    return ReviewGuidance{
        .kind = ReviewKind::generatedMedia,
        .summary = classification.explanation,
        .consequence = literal("Previews and media processing may need to be generated again, slowing your next edit."),
        .recovery = literal("Your project and original media must still be available. Generated files cannot replace "
                            "missing originals."),
        .nextStep = literal("Confirm your originals open, then use the editor’s media or generated-file controls."),
        .fallbackTitle = literal("Before removing generated files"),
        .fallbackSteps = literals({
            "Keep original recordings, project libraries, and exports you cannot reproduce.",
            "If the editor cannot identify these files, inspect this exact location and consult its support "
            "instructions. A folder name alone does not prove every file is replaceable.",
        }),
        .sourceURL = std::move(source),
        .command = std::nullopt,
    };
}

ReviewGuidance deviceBackup()
{
    static const ReviewGuidance guidance{
        .kind = ReviewKind::backup,
        .summary = literal("A saved copy of an iPhone or iPad."),
        .consequence = literal("You lose the ability to restore the device to this backup’s point in time."),
        .recovery = literal(
            "A new backup does not bring back old history. Preserve and verify another copy if this one matters."),
        .nextStep = literal(
            "Connect your device, then in Finder choose Manage Backups and match the backup before deleting it."),
        .fallbackTitle = literal("Backup not listed?"),
        .fallbackSteps = literals({
            "Inspect only this backup folder. Do not remove individual files inside it; that can make the whole backup "
            "unusable.",
            "Keep it if you cannot match its device or date. Apple’s backup-location guide explains how to locate and "
            "archive backups.",
        }),
        .sourceURL = page(DocumentationSites::kAppleSupport, "/108809"),
        .command = std::nullopt,
    };
    return guidance;
}

ReviewGuidance appArchive()
{
    static const ReviewGuidance guidance{
        .kind = ReviewKind::archive,
        .summary = literal("A saved release build of your app, with information for investigating crashes."),
        .consequence =
            literal("You may lose the exact shipped build and the information needed to interpret its crash reports."),
        .recovery = literal("Rebuilding source may not reproduce this archive. Preserve the original if you still "
                            "support that release."),
        .nextStep = literal("Match the app and version in Xcode’s Organizer before removing an old archive."),
        .fallbackTitle = literal("How to review"),
        .fallbackSteps = {},
        .sourceURL = std::nullopt,
        .command = std::nullopt,
    };
    return guidance;
}

ReviewGuidance storedEnvironments(const Classification &classification, std::optional<Text> source)
{
    static constexpr std::string_view kBefore = "Open ";
    static constexpr std::string_view kAfter = " and match this device or project before removing it.";
    static const Text withoutOwner = withoutOwnerSentence(kBefore, "the owning app", kAfter);
    return ReviewGuidance{
        .kind = ReviewKind::persistentData,
        .summary = classification.explanation,
        .consequence = literal(
            "This can contain an entire computer’s files or a project’s only database, not just downloaded software."),
        .recovery = literal(
            "Reinstalling the app does not restore these files. Export valuable data and verify a backup first."),
        .nextStep = ownerSentence(classification, kBefore, kAfter, withoutOwner),
        .fallbackTitle = literal("The app does not list it?"),
        .fallbackSteps = literals({
            "Inspect the selected item’s name. Do not remove one file from the middle of a virtual disk or device "
            "folder.",
            "If you cannot reconnect or identify it, keep it and use the app’s backup or recovery instructions. "
            "Missing from a list does not mean empty.",
        }),
        .sourceURL = std::move(source),
        .command = std::nullopt,
    };
}

ReviewGuidance cloudFiles(const Classification &classification)
{
    static const Text source = page(DocumentationSites::kAppleSupport,
        "/guide/mac-help/work-with-folders-and-files-in-icloud-drive-mchl1a02d711/mac");
    return ReviewGuidance{
        .kind = ReviewKind::cloudFiles,
        .summary = classification.explanation,
        .consequence = literal("Deleting a synced file may delete it on your other devices too."),
        .recovery =
            literal("Check that upload has finished and the online copy opens. Recovery periods vary by provider."),
        .nextStep = literal("For synced files, use the provider’s Remove Download or online-only option, not Delete."),
        .fallbackTitle = literal("No Remove Download option?"),
        .fallbackSteps = literals({
            "This may be app support data rather than a downloadable file. Keep it; do not delete the provider’s "
            "support folder.",
            "Open the provider’s storage settings and review offline files there. Pending uploads may be the only "
            "copy.",
        }),
        .sourceURL = source,
        .command = std::nullopt,
    };
}

ReviewGuidance installerOrArchive(const Classification &classification)
{
    return ReviewGuidance{
        .kind = ReviewKind::archive,
        .summary = classification.explanation,
        .consequence = literal("An archive may be your only copy. A file extension does not establish whether it is an "
                               "expendable installer."),
        .recovery = literal("Verify another usable copy or an available download before permanent removal."),
        .nextStep = literal("Inspect this file. If it is only an installer for an app already installed, confirm you "
                            "can download it again."),
        .fallbackTitle = literal("If you choose to remove it"),
        .fallbackSteps = literals({
            "Move only the file you recognized to Trash in Finder. Keep it there while you verify the app or extracted "
            "files work.",
            "Trash still takes space. Permanent removal ends easy recovery; do not empty unrelated items.",
        }),
        .sourceURL = std::nullopt,
        .command = std::nullopt,
    };
}

ReviewGuidance systemFiles(const Classification &classification)
{
    return ReviewGuidance{
        .kind = ReviewKind::system,
        .summary = classification.explanation,
        .consequence = literal("Removing these files manually can disrupt macOS or other apps."),
        .recovery =
            literal("Recovery may require system repair. A restart is not a guarantee of restoring missing files."),
        .nextStep = literal("Leave these files to macOS. Review your personal app data for space instead."),
        .fallbackTitle = literal("How to review"),
        .fallbackSteps = {},
        .sourceURL = std::nullopt,
        .command = std::nullopt,
    };
}

ReviewGuidance inspection(const Classification &classification, std::optional<Text> summary)
{
    static constexpr std::string_view kBefore = "Inspect this location to identify what you recognize. Use ";
    static constexpr std::string_view kAfter = "’s storage controls for items you no longer need.";
    static const Text withoutOwner = withoutOwnerSentence(kBefore, "the owning app", kAfter);
    return ReviewGuidance{
        .kind = classification.level == ExplanationLevel::unknown ? ReviewKind::unknown : ReviewKind::persistentData,
        .summary = std::move(summary).value_or(classification.explanation),
        .consequence = literal("This folder may mix temporary files with settings or saved work. Removing the whole "
                               "folder could lose data."),
        .recovery = literal("The app cannot confirm these files can be recreated. Important work needs a usable "
                            "backup, not just the app installer."),
        .nextStep = ownerSentence(classification, kBefore, kAfter, withoutOwner),
        .fallbackTitle = literal("Still unsure?"),
        .fallbackSteps = literals({
            "Keep files you cannot identify. Being old, large, or in a folder called Cache does not prove they are "
            "unnecessary.",
            "Check the app’s help for downloads, saved history, or storage settings. Avoid removing a whole app folder "
            "to make room.",
            "If you need space but must preserve the data, verify a backup on another disk before any permanent "
            "removal.",
        }),
        .sourceURL = std::nullopt,
        .command = std::nullopt,
    };
}

ReviewGuidance simulatorSupportFileInspection(const Classification &classification)
{
    return inspection(classification, literal("Supporting simulator files, not an identified test device."));
}

} // namespace orvik::ReviewRecipes
