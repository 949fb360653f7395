#include "OrvikApplication/UnreadableAreas.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "OrvikDomain/LexicalPath.h"

namespace orvik::UnreadableAreas
{

std::string shellQuoted(std::string_view text)
{
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::string_view("/._-+:@%,=").find(c) != std::string_view::npos;
    });
    if (plain) {
        return std::string(text);
    }
    std::string quoted("'");
    for (const char c : text) {
        if (c == '\'') {
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

std::vector<UnreadableArea> describe(
    const std::vector<ScanIssue> &issues, const std::vector<ScanRoot> &roots, const StorageClassifying &classifier)
{
    std::vector<UnreadableArea> areas;
    std::unordered_map<std::string, std::size_t> byReviewPath;
    Classification classification;
    for (const ScanIssue &issue : issues) {
        if (issue.kind != ScanIssueKind::permissionDenied) {
            continue;
        }
        // Issues name the home folder "~"; the classifier reads full paths.
        std::string path = issue.path;
        if (!classifier.homePath().empty() && (path == "~" || path.starts_with("~/"))) {
            path.replace(0, 1, classifier.homePath());
        }
        path = LexicalPath::normalize(path);
        const auto root = std::find_if(roots.begin(), roots.end(), [&](const ScanRoot &candidate) {
            return LexicalPath::isAtOrBelow(path, candidate.path);
        });
        const std::string rootPath = root != roots.end() ? root->path : path;
        const StorageObservation observation(
            path, rootPath, 0, 0, StorageEntryKind::directory, std::nullopt, std::nullopt, std::nullopt);
        classifier.classifyInto(observation, classification);

        std::string key = classification.reviewPath ? classification.reviewPath->str() : path;
        if (const auto known = byReviewPath.find(key); known != byReviewPath.end()) {
            ++areas[known->second].refusals;
            continue;
        }
        std::string name(classification.displayName.view());
        if (classification.reviewName) {
            name.append(" · ");
            name.append(classification.reviewName->view());
        }
        std::optional<std::string> command;
        if (classification.guidance && classification.guidance->command) {
            command = classification.guidance->command->str();
        }
        byReviewPath.emplace(std::move(key), areas.size());
        areas.push_back(
            UnreadableArea{issue.path, std::move(name), "sudo du -sh " + shellQuoted(path), std::move(command), 1});
    }
    return areas;
}

} // namespace orvik::UnreadableAreas
