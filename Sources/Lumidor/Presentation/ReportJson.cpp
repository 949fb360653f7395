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

// Appends `"key":` to `out`; keys are plain ASCII and need no escaping.
void appendKey(std::string &out, std::string_view key, bool first = false)
{
    if (!first) {
        out.push_back(',');
    }
    out.push_back('"');
    out.append(key);
    out.append("\":");
}

template<typename T>
void appendOptionalText(std::string &out, const std::optional<T> &value)
{
    if (value) {
        json::appendString(out, *value);
    } else {
        out.append(json::null);
    }
}

// A range of what removal gives back, written straight into `out` with its keys in ascending
// byte order.
void appendReclaimable(std::string &out, const ReclaimableRange &range)
{
    out.push_back('{');
    appendKey(out, "atLeastBytes", true);
    json::appendInteger(out, range.atLeastBytes);
    appendKey(out, "atMostBytes");
    json::appendInteger(out, range.atMostBytes);
    appendKey(out, "reasons");
    out.push_back('[');
    for (std::size_t index = 0; index < range.reasons.size(); ++index) {
        const ReclaimReason &reason = range.reasons[index];
        out.append(index == 0 ? "{" : ",{");
        appendKey(out, "bytes", true);
        json::appendInteger(out, reason.bytes);
        appendKey(out, "command");
        appendOptionalText(out, reason.command);
        appendKey(out, "kind");
        json::appendString(out, toRawValue(reason.kind));
        appendKey(out, "text");
        json::appendString(out, reason.text);
        out.push_back('}');
    }
    out.append("]}");
}

std::string reclaimableJson(const ReclaimableRange &range)
{
    std::string text;
    appendReclaimable(text, range);
    return text;
}

// The classification object, written straight into `out` with its keys in ascending byte
// order; `profile`, when given, is the raw value of the profile member `explain` adds.
void appendClassification(
    std::string &out, const Classification &classification, std::string_view guidance, const Profile *profile = nullptr)
{
    out.push_back('{');
    appendKey(out, "allowsFinderReveal", true);
    out.append(json::boolean(classification.allowsFinderReveal()));
    appendKey(out, "category");
    json::appendString(out, toRawValue(classification.category));
    appendKey(out, "confidence");
    json::appendString(out, toRawValue(classification.confidence));
    appendKey(out, "displayName");
    json::appendString(out, classification.displayName);
    appendKey(out, "evidence");
    out.push_back('[');
    for (std::size_t index = 0; index < classification.evidence.size(); ++index) {
        const StorageEvidence &evidence = classification.evidence[index];
        out.append(index == 0 ? "{" : ",{");
        appendKey(out, "kind", true);
        json::appendString(out, toRawValue(evidence.kind));
        appendKey(out, "value");
        json::appendString(out, evidence.value);
        out.push_back('}');
    }
    out.push_back(']');
    appendKey(out, "explanation");
    json::appendString(out, classification.explanation);
    appendKey(out, "guidance");
    out.append(guidance);
    appendKey(out, "level");
    json::appendString(out, toRawValue(classification.level));
    appendKey(out, "nextStep");
    json::appendString(out, classification.nextStep);
    appendKey(out, "owner");
    appendOptionalText(out, classification.owner);
    if (profile != nullptr) {
        appendKey(out, "profile");
        json::appendString(out, toRawValue(*profile));
    }
    appendKey(out, "reviewName");
    appendOptionalText(out, classification.reviewName);
    appendKey(out, "reviewPath");
    appendOptionalText(out, classification.reviewPath);
    appendKey(out, "risk");
    json::appendString(out, toRawValue(classification.risk));
    appendKey(out, "ruleID");
    json::appendString(out, classification.ruleID);
    appendKey(out, "whyLarge");
    json::appendString(out, classification.whyLarge);
    out.push_back('}');
}

// One item of the report, written straight into `out` with its keys in ascending byte order.
void appendItem(std::string &out, const ExplanationItem &item, GuidanceTexts &guidanceTexts)
{
    out.push_back('{');
    appendKey(out, "classification", true);
    appendClassification(out, item.classification, guidanceTexts.of(item.classification.guidance));
    appendKey(out, "fileCount");
    json::appendInteger(out, item.fileCount);
    appendKey(out, "id");
    json::appendString(out, item.id);
    appendKey(out, "location");
    if (item.location) {
        out.push_back('{');
        appendKey(out, "identity", true);
        out.push_back('{');
        appendKey(out, "device", true);
        json::appendInteger(out, static_cast<std::int64_t>(item.location->identity.device));
        appendKey(out, "inode");
        json::appendInteger(out, static_cast<std::int64_t>(item.location->identity.inode));
        out.push_back('}');
        appendKey(out, "path");
        json::appendString(out, item.location->path);
        out.push_back('}');
    } else {
        out.append(json::null);
    }
    appendKey(out, "logicalBytes");
    json::appendInteger(out, item.logicalBytes);
    appendKey(out, "measuredBytes");
    json::appendInteger(out, item.measuredBytes);
    appendKey(out, "reclaimable");
    appendReclaimable(out, item.reclaimableRange());
    appendKey(out, "simulator");
    if (item.simulator) {
        out.push_back('{');
        appendKey(out, "name", true);
        json::appendString(out, item.simulator->name);
        appendKey(out, "runtime");
        appendOptionalText(out, item.simulator->runtime);
        out.push_back('}');
    } else {
        out.append(json::null);
    }
    appendKey(out, "technicalPaths");
    out.push_back('[');
    for (std::size_t index = 0; index < item.technicalPaths.size(); ++index) {
        if (index > 0) {
            out.push_back(',');
        }
        json::appendString(out, item.technicalPaths[index]);
    }
    out.push_back(']');
    appendKey(out, "title");
    json::appendString(out, item.title());
    out.push_back('}');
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
    std::string text;
    appendClassification(text, classification, guidanceJson(classification.guidance));
    return text;
}

std::string classificationJsonLine(const Classification &classification, Profile profile)
{
    std::string line;
    appendClassification(line, classification, guidanceJson(classification.guidance), &profile);
    line.push_back('\n');
    return line;
}

void writeJson(const ExplanationReport &report, std::ostream &out, const std::optional<std::string> &since)
{
    // "categories" sorts before every other key of the report: the categories are written first,
    // item by item, then the rest of the report's object after its opening brace.
    GuidanceTexts guidanceTexts;
    std::string itemText; // one item's text at a time, its storage reused
    out << "{\"categories\":[";
    for (std::size_t index = 0; index < report.categories.size(); ++index) {
        const CategorySummary &category = report.categories[index];
        // The category's keys in ascending order, "items" streamed in its place.
        out << (index == 0 ? "{" : ",{");
        out << "\"category\":" << raw(category.category);
        out << ",\"id\":" << json::string(category.id());
        out << ",\"items\":[";
        for (std::size_t item = 0; item < category.items.size(); ++item) {
            itemText.clear();
            if (item > 0) {
                itemText.push_back(',');
            }
            appendItem(itemText, category.items[item], guidanceTexts);
            out.write(itemText.data(), static_cast<std::streamsize>(itemText.size()));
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
