#include "RecordBuilders.h"

namespace orvik::testing
{

StorageObservation fileObservation(const std::string &path,
    std::int64_t logicalBytes,
    std::optional<std::int64_t> allocatedBytes,
    const std::string &rootPath,
    std::optional<FileIdentity> identity)
{
    return {path, rootPath, logicalBytes, allocatedBytes, StorageEntryKind::file, std::nullopt, std::nullopt, identity};
}

StorageObservation directoryObservation(
    const std::string &path, const std::string &rootPath, std::optional<FileIdentity> identity)
{
    return {path, rootPath, 0, 0, StorageEntryKind::directory, std::nullopt, std::nullopt, identity};
}

ClassificationBuilder::ClassificationBuilder(std::string ruleID, StorageCategory category, ExplanationLevel level)
{
    value.ruleID = Text(ruleID);
    value.category = category;
    value.displayName = Text(ruleID + " name");
    value.explanation = "What it is.";
    value.whyLarge = "Why it grows.";
    value.nextStep = "What to do.";
    value.risk = RiskLevel::review;
    value.confidence = level == ExplanationLevel::known ? Confidence::high : Confidence::medium;
    value.level = level;
}

ClassificationBuilder &ClassificationBuilder::displayName(std::string name)
{
    value.displayName = Text(std::move(name));
    return *this;
}

ClassificationBuilder &ClassificationBuilder::reviewPath(std::string path)
{
    value.reviewPath = Text(std::move(path));
    return *this;
}

ClassificationBuilder &ClassificationBuilder::reviewName(std::string name)
{
    value.reviewName = Text(std::move(name));
    return *this;
}

ClassificationBuilder &ClassificationBuilder::evidence(EvidenceKind kind, std::string text)
{
    value.evidence.push_back({kind, Text(std::move(text))});
    return *this;
}

ClassificationBuilder &ClassificationBuilder::guidanceKind(ReviewKind kind)
{
    ReviewGuidance guidance;
    guidance.kind = kind;
    guidance.summary = "Summary.";
    guidance.nextStep = value.nextStep;
    value.guidance = guidance;
    return *this;
}

ClassificationBuilder &ClassificationBuilder::risk(RiskLevel level)
{
    value.risk = level;
    return *this;
}

ScanIssue issue(ScanIssueKind kind, std::string path, std::string message)
{
    return {kind, std::move(path), std::move(message)};
}

} // namespace orvik::testing
