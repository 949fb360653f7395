#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/RawValue.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

enum class ReviewKind {
    simulatorDevice,
    simulatorRuntime,
    buildFiles,
    downloads,
    generatedMedia,
    persistentData,
    cloudFiles,
    backup,
    archive,
    system,
    unknown,
};

inline constexpr std::array kAllReviewKinds{
    ReviewKind::simulatorDevice,
    ReviewKind::simulatorRuntime,
    ReviewKind::buildFiles,
    ReviewKind::downloads,
    ReviewKind::generatedMedia,
    ReviewKind::persistentData,
    ReviewKind::cloudFiles,
    ReviewKind::backup,
    ReviewKind::archive,
    ReviewKind::system,
    ReviewKind::unknown,
};

constexpr std::string_view toRawValue(ReviewKind kind) noexcept
{
    switch (kind) {
    case ReviewKind::simulatorDevice:
        return "simulatorDevice";
    case ReviewKind::simulatorRuntime:
        return "simulatorRuntime";
    case ReviewKind::buildFiles:
        return "buildFiles";
    case ReviewKind::downloads:
        return "downloads";
    case ReviewKind::generatedMedia:
        return "generatedMedia";
    case ReviewKind::persistentData:
        return "persistentData";
    case ReviewKind::cloudFiles:
        return "cloudFiles";
    case ReviewKind::backup:
        return "backup";
    case ReviewKind::archive:
        return "archive";
    case ReviewKind::system:
        return "system";
    case ReviewKind::unknown:
        return "unknown";
    }
    return {};
}

template<>
struct EnumCases<ReviewKind> {
    static constexpr auto kValues = kAllReviewKinds;
};

// Careful advice attached to every classification that leaves the classification engine.
struct ReviewGuidance {
    ReviewKind kind = ReviewKind::unknown;
    Text summary;
    Text consequence; // shown under "If removed"
    Text recovery; // shown under "Can I get it back?"
    Text nextStep; // shown under "Next step"
    Text fallbackTitle; // heading for when the recommended tool does not show the item
    std::vector<Text> fallbackSteps;
    std::optional<Text> sourceURL;
    // The owning tool's own command that shows or reclaims the space, as the user would type it.
    // Shown to the user, never run; a command that needs administrator rights begins with "sudo ".
    std::optional<Text> command;

    friend bool operator==(const ReviewGuidance &, const ReviewGuidance &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::ReviewGuidance> {
    std::size_t operator()(const orvik::ReviewGuidance &v) const noexcept
    {
        return orvik::hashValues(v.kind,
            v.summary,
            v.consequence,
            v.recovery,
            v.nextStep,
            v.fallbackTitle,
            v.fallbackSteps,
            v.sourceURL,
            v.command);
    }
};
