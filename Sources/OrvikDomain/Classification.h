#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "OrvikDomain/HashSupport.h"
#include "OrvikDomain/RawValue.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/SharedValue.h"
#include "OrvikDomain/StorageCategory.h"
#include "OrvikDomain/Text.h"

namespace orvik
{

enum class Confidence { high, medium, low };
inline constexpr std::array kAllConfidences{Confidence::high, Confidence::medium, Confidence::low};

constexpr std::string_view toRawValue(Confidence value) noexcept
{
    switch (value) {
    case Confidence::high:
        return "high";
    case Confidence::medium:
        return "medium";
    case Confidence::low:
        return "low";
    }
    return {};
}

template<>
struct EnumCases<Confidence> {
    static constexpr auto kValues = kAllConfidences;
};

enum class ExplanationLevel { known, ownerKnown, unknown };
inline constexpr std::array kAllExplanationLevels{
    ExplanationLevel::known, ExplanationLevel::ownerKnown, ExplanationLevel::unknown};

constexpr std::string_view toRawValue(ExplanationLevel value) noexcept
{
    switch (value) {
    case ExplanationLevel::known:
        return "known";
    case ExplanationLevel::ownerKnown:
        return "ownerKnown";
    case ExplanationLevel::unknown:
        return "unknown";
    }
    return {};
}

template<>
struct EnumCases<ExplanationLevel> {
    static constexpr auto kValues = kAllExplanationLevels;
};

enum class RiskLevel { expected, rebuildable, review, unknown };
inline constexpr std::array kAllRiskLevels{
    RiskLevel::expected, RiskLevel::rebuildable, RiskLevel::review, RiskLevel::unknown};

constexpr std::string_view toRawValue(RiskLevel value) noexcept
{
    switch (value) {
    case RiskLevel::expected:
        return "expected";
    case RiskLevel::rebuildable:
        return "rebuildable";
    case RiskLevel::review:
        return "review";
    case RiskLevel::unknown:
        return "unknown";
    }
    return {};
}

template<>
struct EnumCases<RiskLevel> {
    static constexpr auto kValues = kAllRiskLevels;
};

// The risk badge text.
constexpr std::string_view title(RiskLevel value) noexcept
{
    switch (value) {
    case RiskLevel::expected:
        return "Keep";
    case RiskLevel::rebuildable:
        return "Check what you need";
    case RiskLevel::review:
        return "Check first";
    case RiskLevel::unknown:
        return "Not understood";
    }
    return {};
}

enum class EvidenceKind { path, bundleIdentifier, fileType, storageFamily };
inline constexpr std::array kAllEvidenceKinds{
    EvidenceKind::path, EvidenceKind::bundleIdentifier, EvidenceKind::fileType, EvidenceKind::storageFamily};

constexpr std::string_view toRawValue(EvidenceKind value) noexcept
{
    switch (value) {
    case EvidenceKind::path:
        return "path";
    case EvidenceKind::bundleIdentifier:
        return "bundleIdentifier";
    case EvidenceKind::fileType:
        return "fileType";
    case EvidenceKind::storageFamily:
        return "storageFamily";
    }
    return {};
}

template<>
struct EnumCases<EvidenceKind> {
    static constexpr auto kValues = kAllEvidenceKinds;
};

// One piece of evidence: the matched path prefix, bundle identifier, file extension or family.
struct StorageEvidence {
    EvidenceKind kind = EvidenceKind::path;
    Text value;

    friend bool operator==(const StorageEvidence &, const StorageEvidence &) = default;
};

// What one observed entry is. Texts and the guidance are shared immutable values: a copy costs a
// few reference counts and the evidence, never a copy of the catalogue's texts.
struct Classification {
    Text ruleID;
    StorageCategory category = StorageCategory::unclassified;
    Text displayName;
    std::optional<Text> owner;
    Text explanation;
    Text whyLarge;
    // Empty from the generic classifiers; equal to the guidance's next step once the
    // classification leaves the engine.
    Text nextStep;
    RiskLevel risk = RiskLevel::unknown;
    Confidence confidence = Confidence::low;
    ExplanationLevel level = ExplanationLevel::unknown;
    std::vector<StorageEvidence> evidence;
    std::optional<Text> reviewPath;
    std::optional<Text> reviewName;
    SharedValue<ReviewGuidance> guidance; // one per catalogue recipe, shared by its items

    // Only entries that are expected to stay may not be revealed.
    [[nodiscard]] bool allowsFinderReveal() const noexcept { return risk != RiskLevel::expected; }

    friend bool operator==(const Classification &, const Classification &) = default;
};

} // namespace orvik

template<>
struct std::hash<orvik::StorageEvidence> {
    std::size_t operator()(const orvik::StorageEvidence &v) const noexcept
    {
        return orvik::hashValues(v.kind, v.value);
    }
};
template<>
struct std::hash<orvik::Classification> {
    std::size_t operator()(const orvik::Classification &v) const noexcept
    {
        return orvik::hashValues(v.ruleID,
            v.category,
            v.displayName,
            v.owner,
            v.explanation,
            v.whyLarge,
            v.nextStep,
            v.risk,
            v.confidence,
            v.level,
            v.evidence,
            v.reviewPath,
            v.reviewName,
            v.guidance);
    }
};
