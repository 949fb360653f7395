#include "ReportJson.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "JsonText.h"
#include "PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

namespace
{

template<typename T>
std::string optionalText(const std::optional<T> &value)
{
    return value ? json::string(*value) : std::string(json::null);
}

template<typename E>
std::string raw(E value)
{
    return json::string(toRawValue(value));
}

std::string integer(std::int64_t value)
{
    return json::integer(value);
}

template<typename Texts>
std::string textArray(const Texts &texts)
{
    std::vector<std::string> values;
    values.reserve(texts.size());
    for (const auto &text : texts) {
        values.push_back(json::string(text));
    }
    return json::array(values);
}

std::string guidanceJson(const SharedValue<ReviewGuidance> &guidance)
{
    if (!guidance) {
        return std::string(json::null);
    }
    return json::Object()
        .add("kind", raw(guidance->kind))
        .add("summary", json::string(guidance->summary))
        .add("consequence", json::string(guidance->consequence))
        .add("recovery", json::string(guidance->recovery))
        .add("nextStep", json::string(guidance->nextStep))
        .add("fallbackTitle", json::string(guidance->fallbackTitle))
        .add("fallbackSteps", textArray(guidance->fallbackSteps))
        .add("sourceURL", optionalText(guidance->sourceURL))
        .add("command", optionalText(guidance->command))
        .text();
}

// The JSON of the guidance bodies a report's items share, each made once: most items of a large
// report refer to one of a few catalogue recipes. Remembers a few bodies by address, valid while
// the report that holds them lives.
class GuidanceTexts
{
public:
    const std::string &of(const SharedValue<ReviewGuidance> &guidance)
    {
        const ReviewGuidance *body = guidance ? &*guidance : nullptr;
        Slot &slot = m_slots[std::hash<const ReviewGuidance *>{}(body) % m_slots.size()];
        if (!slot.filled || slot.body != body) {
            slot = Slot{body, guidanceJson(guidance), true};
        }
        return slot.text;
    }

private:
    struct Slot {
        const ReviewGuidance *body = nullptr;
        std::string text;
        bool filled = false;
    };
    std::array<Slot, 32> m_slots;
};

json::Object classificationObject(const Classification &classification, const std::string &guidance)
{
    std::vector<std::string> evidence;
    for (const auto &item : classification.evidence) {
        evidence.push_back(json::Object().add("kind", raw(item.kind)).add("value", json::string(item.value)).text());
    }
    json::Object object;
    object.add("ruleID", json::string(classification.ruleID))
        .add("category", raw(classification.category))
        .add("displayName", json::string(classification.displayName))
        .add("owner", optionalText(classification.owner))
        .add("explanation", json::string(classification.explanation))
        .add("whyLarge", json::string(classification.whyLarge))
        .add("nextStep", json::string(classification.nextStep))
        .add("risk", raw(classification.risk))
        .add("confidence", raw(classification.confidence))
        .add("level", raw(classification.level))
        .add("allowsFinderReveal", json::boolean(classification.allowsFinderReveal()))
        .add("evidence", json::array(evidence))
        .add("reviewPath", optionalText(classification.reviewPath))
        .add("reviewName", optionalText(classification.reviewName))
        .add("guidance", guidance);
    return object;
}

json::Object classificationObject(const Classification &classification)
{
    return classificationObject(classification, guidanceJson(classification.guidance));
}

std::string reclaimableJson(const ReclaimableRange &range)
{
    std::vector<std::string> reasons;
    reasons.reserve(range.reasons.size());
    for (const ReclaimReason &reason : range.reasons) {
        reasons.push_back(json::Object()
                              .add("kind", raw(reason.kind))
                              .add("bytes", integer(reason.bytes))
                              .add("text", json::string(reason.text))
                              .add("command", optionalText(reason.command))
                              .text());
    }
    return json::Object()
        .add("atLeastBytes", integer(range.atLeastBytes))
        .add("atMostBytes", integer(range.atMostBytes))
        .add("reasons", json::array(reasons))
        .text();
}

std::string itemJson(const ExplanationItem &item, GuidanceTexts &guidanceTexts)
{
    std::string location(json::null);
    if (item.location) {
        location = json::Object()
                       .add("path", json::string(item.location->path))
                       .add("identity",
                           json::Object()
                               .add("device", integer(static_cast<std::int64_t>(item.location->identity.device)))
                               .add("inode", integer(static_cast<std::int64_t>(item.location->identity.inode)))
                               .text())
                       .text();
    }
    std::string simulator(json::null);
    if (item.simulator) {
        simulator = json::Object()
                        .add("name", json::string(item.simulator->name))
                        .add("runtime", optionalText(item.simulator->runtime))
                        .text();
    }
    return json::Object()
        .add("id", json::string(item.id))
        .add("title", json::string(item.title()))
        .add("measuredBytes", integer(item.measuredBytes))
        .add("logicalBytes", integer(item.logicalBytes))
        .add("fileCount", integer(item.fileCount))
        .add("reclaimable", reclaimableJson(item.reclaimableRange()))
        .add("technicalPaths", textArray(item.technicalPaths))
        .add("location", location)
        .add("simulator", simulator)
        .add("classification",
            classificationObject(item.classification, guidanceTexts.of(item.classification.guidance)).text())
        .text();
}

std::string summaryJson(const ScanSummary &summary)
{
    std::vector<std::string> roots;
    for (const auto &root : summary.roots) {
        roots.push_back(json::Object()
                            .add("path", json::string(root.path))
                            .add("displayName", json::string(root.displayName))
                            .add("isOptional", json::boolean(root.isOptional))
                            .text());
    }
    std::vector<std::string> issues;
    for (const auto &issue : summary.issues) {
        issues.push_back(json::Object()
                             .add("id", json::string(issue.id()))
                             .add("kind", raw(issue.kind))
                             .add("path", json::string(issue.path))
                             .add("message", json::string(issue.message))
                             .text());
    }
    json::Object counts;
    for (const auto &[kind, count] : summary.issueCounts) {
        counts.add(toRawValue(kind), integer(static_cast<std::int64_t>(count)));
    }
    return json::Object()
        .add("roots", json::array(roots))
        .add("filesObserved", integer(static_cast<std::int64_t>(summary.filesObserved)))
        .add("directoriesObserved", integer(static_cast<std::int64_t>(summary.directoriesObserved)))
        .add("symbolicLinksSkipped", integer(static_cast<std::int64_t>(summary.symbolicLinksSkipped)))
        .add("measuredBytes", integer(static_cast<std::int64_t>(summary.measuredBytes)))
        .add("logicalBytes", integer(static_cast<std::int64_t>(summary.logicalBytes)))
        .add("issues", json::array(issues))
        .add("issueCounts", counts.text())
        .add("issueCount", integer(static_cast<std::int64_t>(summary.issueCount())))
        .add("duration", json::number(summary.duration))
        .text();
}

// Everything of the report but its categories, as one object.
std::string reportWithoutCategories(const ExplanationReport &report, const std::optional<std::string> &since)
{
    std::string volume(json::null);
    if (report.scan.volume) {
        volume = json::Object()
                     .add("totalBytes", integer(static_cast<std::int64_t>(report.scan.volume->totalBytes())))
                     .add("freeBytes", integer(static_cast<std::int64_t>(report.scan.volume->freeBytes())))
                     .add("usedBytes", integer(static_cast<std::int64_t>(report.scan.volume->usedBytes())))
                     .add("reservedBytes", integer(static_cast<std::int64_t>(report.scan.volume->reservedBytes())))
                     .text();
    }
    std::vector<std::string> unreadable;
    for (const UnreadableArea &area : report.unreadableAreas) {
        unreadable.push_back(json::Object()
                                 .add("path", json::string(area.path))
                                 .add("name", json::string(area.name))
                                 .add("sizeCommand", json::string(area.sizeCommand))
                                 .add("command", optionalText(area.command))
                                 .add("refusals", integer(static_cast<std::int64_t>(area.refusals)))
                                 .text());
    }
    std::vector<std::string> accounts;
    for (const VolumeAccount &account : report.volumeAccounts) {
        std::vector<std::string> causes;
        for (const AccountCause &cause : account.causes) {
            causes.push_back(json::Object()
                                 .add("kind", raw(cause.kind))
                                 .add("path", json::string(cause.path))
                                 .add("bytes", cause.bytes ? integer(*cause.bytes) : std::string(json::null))
                                 .add("command", optionalText(cause.command))
                                 .add("text", json::string(cause.text))
                                 .text());
        }
        accounts.push_back(json::Object()
                               .add("mountPoint", json::string(account.mountPoint))
                               .add("totalBytes", integer(account.totalBytes))
                               .add("usedBytes", integer(account.usedBytes))
                               .add("reservedBytes", integer(account.reservedBytes))
                               .add("availableBytes", integer(account.availableBytes))
                               .add("foundBytes", integer(account.foundBytes))
                               .add("causes", json::array(causes))
                               .add("unaccountedBytes", integer(account.unaccountedBytes()))
                               .text());
    }
    json::Object object;
    if (since) {
        object.add("since", *since);
    }
    return object.add("createdAt", isoTimeJson(report.createdAt))
        .add("isPartial", json::boolean(report.isPartial()))
        .add("profile", raw(report.profile))
        .add("explainedBytes", integer(static_cast<std::int64_t>(report.explainedBytes)))
        .add("genericBytes", integer(static_cast<std::int64_t>(report.genericBytes)))
        .add("unclassifiedBytes", integer(static_cast<std::int64_t>(report.unclassifiedBytes)))
        .add("scan",
            json::Object()
                .add("measuredBytes", integer(static_cast<std::int64_t>(report.scan.measuredBytes)))
                .add("logicalBytes", integer(static_cast<std::int64_t>(report.scan.logicalBytes)))
                .add("volume", volume)
                .add("summary", summaryJson(report.scan.summary))
                .text())
        .add("reclaimable", reclaimableJson(report.reclaimableRange()))
        .add("unreadableAreas", json::array(unreadable))
        .add("volumeAccounts", json::array(accounts))
        .text();
}

} // namespace

std::string isoTimeJson(TimePoint time)
{
    const UtcTime utc = utcTime(time);
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(),
        buffer.size(),
        "%04d-%02u-%02uT%02u:%02u:%02u.%03uZ",
        utc.year,
        utc.month,
        utc.day,
        utc.hour,
        utc.minute,
        utc.second,
        utc.millisecond);
    return json::string(buffer.data());
}

std::string classificationJson(const Classification &classification)
{
    return classificationObject(classification).text();
}

std::string classificationJsonLine(const Classification &classification, Profile profile)
{
    std::string line = classificationObject(classification).add("profile", raw(profile)).text();
    line.push_back('\n');
    return line;
}

void writeJson(const ExplanationReport &report, std::ostream &out, const std::optional<std::string> &since)
{
    // "categories" sorts before every other key of the report: the categories are written first,
    // item by item, then the rest of the report's object after its opening brace.
    GuidanceTexts guidanceTexts;
    out << "{\"categories\":[";
    for (std::size_t index = 0; index < report.categories.size(); ++index) {
        const CategorySummary &category = report.categories[index];
        // The category's keys in ascending order, "items" streamed in its place.
        out << (index == 0 ? "{" : ",{");
        out << "\"category\":" << raw(category.category);
        out << ",\"id\":" << json::string(category.id());
        out << ",\"items\":[";
        for (std::size_t item = 0; item < category.items.size(); ++item) {
            if (item > 0) {
                out << ',';
            }
            out << itemJson(category.items[item], guidanceTexts);
        }
        out << "],\"logicalBytes\":" << integer(category.logicalBytes);
        out << ",\"measuredBytes\":" << integer(category.measuredBytes);
        out << ",\"reclaimable\":" << reclaimableJson(category.reclaimableRange());
        out << ",\"summary\":" << json::string(summary(category.category, report.profile));
        out << ",\"symbolName\":" << json::string(symbolName(category.category));
        out << ",\"title\":" << json::string(title(category.category, report.profile));
        out << '}';
    }
    out << "],";
    const std::string rest = reportWithoutCategories(report, since);
    out.write(rest.data() + 1, static_cast<std::streamsize>(rest.size() - 1));
    out << '\n';
}

} // namespace lumidor
