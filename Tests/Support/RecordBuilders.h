#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"

namespace orvik::testing
{

// A file observation below `rootPath` with the given sizes and, optionally, an identity.
StorageObservation fileObservation(const std::string &path,
    std::int64_t logicalBytes,
    std::optional<std::int64_t> allocatedBytes = std::nullopt,
    const std::string &rootPath = "/",
    std::optional<FileIdentity> identity = std::nullopt);

StorageObservation directoryObservation(
    const std::string &path, const std::string &rootPath = "/", std::optional<FileIdentity> identity = std::nullopt);

// A classification with the fields that report assembly looks at; every text is filled in.
struct ClassificationBuilder {
    Classification value;

    explicit ClassificationBuilder(std::string ruleID,
        StorageCategory category = StorageCategory::cachesAndLogs,
        ExplanationLevel level = ExplanationLevel::known);
    ClassificationBuilder &displayName(std::string name);
    ClassificationBuilder &reviewPath(std::string path);
    ClassificationBuilder &reviewName(std::string name);
    ClassificationBuilder &evidence(EvidenceKind kind, std::string text);
    ClassificationBuilder &guidanceKind(ReviewKind kind);
    ClassificationBuilder &risk(RiskLevel risk);
    [[nodiscard]] Classification build() const { return value; }
    operator Classification() const { return value; } // NOLINT(google-explicit-constructor)
};

ScanIssue issue(ScanIssueKind kind, std::string path = "/x", std::string message = "message");

} // namespace orvik::testing
