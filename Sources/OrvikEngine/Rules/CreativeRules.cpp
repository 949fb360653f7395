#include "OrvikEngine/Rules/RuleIds.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::CreativeRules
{

using RuleSetSupport::literalRule;
using RuleSetSupport::reviewedAs;

// Creative apps: Adobe, Final Cut Pro, Logic Pro, GarageBand and Apple's audio loops.
const std::vector<PathRule> &all()
{
    static const std::vector<PathRule> rules = {
        literalRule({
            .id = RuleIds::kCreativeAdobeCaches,
            .matcher = RuleMatcher::homePrefix("Library/Caches/Adobe"),
            .category = StorageCategory::creativeData,
            .displayName = "Adobe Media Caches",
            .owner = "Adobe",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = "Generated previews, media indexes, and temporary working data used by Adobe applications.",
            .whyLarge = "High-resolution video, photo, and design projects can generate large reusable previews.",
        }),
        reviewedAs(literalRule({
                       .id = RuleIds::kCreativeAdobeCommonMediaCache,
                       .matcher = RuleMatcher::homePrefix("Library/Application Support/Adobe/Common/Media Cache Files"),
                       .category = StorageCategory::creativeData,
                       .displayName = "Adobe Video & Audio Cache",
                       .owner = "Adobe Premiere Pro and Media Encoder",
                       .risk = RiskLevel::rebuildable,
                       .confidence = Confidence::high,
                       .explanation = "Faster-to-read copies of video and audio made while importing media.",
                       .whyLarge = "Long, high-resolution projects can create many preview and conformed-audio files.",
                   }),
            {ReviewRecipes::RuleRecipe::generatedMedia, ReviewRecipes::SourcePage::adobeMediaCache}),
        literalRule({
            .id = RuleIds::kCreativeAdobeApplicationSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Adobe"),
            .category = StorageCategory::creativeData,
            .displayName = "Adobe Working Data",
            .owner = "Adobe",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation =
                "Shared support files, downloaded assets, and application working data used by Adobe software.",
            .whyLarge = "Multiple Adobe applications may store shared assets, models, plug-ins, and media databases.",
        }),
        reviewedAs(
            literalRule({
                .id = RuleIds::kCreativeFinalCutCaches,
                .matcher = RuleMatcher::homePrefix("Library/Caches/com.apple.FinalCut"),
                .category = StorageCategory::creativeData,
                .displayName = "Final Cut Pro Caches",
                .owner = "Final Cut Pro",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Generated working data used while editing video.",
                .whyLarge = "Video analysis, thumbnails, and previews grow with the number and resolution of projects.",
            }),
            {ReviewRecipes::RuleRecipe::generatedMedia, ReviewRecipes::SourcePage::finalCut}),
        literalRule({
            .id = RuleIds::kCreativeLogicSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/Logic"),
            .category = StorageCategory::creativeData,
            .displayName = "Logic Pro Content",
            .owner = "Logic Pro",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Instrument, preset, and supporting content used by Logic Pro.",
            .whyLarge = "Audio libraries contain many high-quality samples and instruments.",
        }),
        literalRule({
            .id = RuleIds::kCreativeGaragebandSupport,
            .matcher = RuleMatcher::homePrefix("Library/Application Support/GarageBand"),
            .category = StorageCategory::creativeData,
            .displayName = "GarageBand Content",
            .owner = "GarageBand",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Instrument, lesson, loop, and supporting content used by GarageBand.",
            .whyLarge = "Downloaded sound libraries contain many audio samples.",
        }),
        literalRule({
            .id = RuleIds::kCreativeAppleAudioLoops,
            .matcher = RuleMatcher::absolutePrefix("/Library/Audio/Apple Loops"),
            .category = StorageCategory::creativeData,
            .displayName = "Apple Audio Loops",
            .owner = "Apple Creative Apps",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Reusable music and sound loops installed for Apple's audio applications.",
            .whyLarge = "Complete loop collections contain thousands of audio files.",
        }),
    };
    return rules;
}

} // namespace orvik::CreativeRules
