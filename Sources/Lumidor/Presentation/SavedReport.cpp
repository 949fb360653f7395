/*
 * Turns the text of a saved JSON report back into a HistoryRecord. recordOfSavedReport parses the
 * text and hands the document to readReport, which takes out the fields through member, size and
 * text. These throw NotAReport at the first required field that is missing or has the wrong type,
 * and recordOfSavedReport catches it, so the caller gets either a whole record or the reason as a
 * string.
 */
#include "SavedReport.h"

#include "HistoryText.h"

#include <nlohmann/json.hpp>

namespace lumidor
{

using namespace orvik;
using nlohmann::json;

namespace
{

// Not derived from std::exception, so it needs its own handler; `what` ends the sentence begun
// there.
struct NotAReport {
    std::string what;
};

// The reference points into the document, which must outlive it. On a value that is not an object,
// find gives end(), so that case also reports the key as missing.
const json &member(const json &object, const char *key, json::value_t type)
{
    const auto found = object.find(key);
    // Any number type the parser chose for an integer is accepted where an integer is meant.
    const bool integerWanted = type == json::value_t::number_integer;
    // The parser stores 5 as unsigned and -5 as signed, so comparing the type alone would refuse
    // 5. A fraction such as 5.0 is refused.
    if (found == object.end() || (integerWanted ? !found->is_number_integer() : found->type() != type)) {
        throw NotAReport{std::string("no ") + key};
    }
    return *found;
}

std::int64_t size(const json &object, const char *key)
{
    const json &value = member(object, key, json::value_t::number_integer);
    // Checked before the conversion, which could not hold 9223372036854775808 and might yield a
    // negative number.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX) {
        throw NotAReport{std::string("an impossible ") + key};
    }
    const auto number = value.get<std::int64_t>();
    if (number < 0) {
        throw NotAReport{std::string("a negative ") + key};
    }
    return number;
}

const std::string &text(const json &object, const char *key)
{
    return member(object, key, json::value_t::string).get_ref<const std::string &>();
}

HistoryRecord readReport(const json &report)
{
    if (!report.is_object()) {
        throw NotAReport{"not an object"};
    }
    HistoryRecord record;
    const std::string &createdAt = text(report, "createdAt");
    // "2024-05-06T07:08:09.010Z": the seconds are enough to tell checks apart.
    const auto time = parseTimeText(createdAt.substr(0, 19));
    // The first 19 characters of the example are "2024-05-06T07:08:09"; the fraction and the Z are
    // dropped.
    if (!time) {
        throw NotAReport{"an unreadable createdAt"};
    }
    record.createdAt = *time;
    const std::string &profile = text(report, "profile");
    const auto known = fromRawValue<Profile>(profile);
    if (!known) {
        throw NotAReport{"an unknown profile"};
    }
    record.profile = *known;
    record.isPartial = member(report, "isPartial", json::value_t::boolean).get<bool>();
    const json &scan = member(report, "scan", json::value_t::object);
    record.foundBytes = size(scan, "measuredBytes");
    const auto volume = scan.find("volume");
    // A report without a volume is accepted, but a volume object must have both sizes.
    if (volume != scan.end() && volume->is_object()) {
        record.volume = VolumeSnapshot(size(*volume, "totalBytes"), size(*volume, "freeBytes"));
    }
    for (const json &root : member(member(scan, "summary", json::value_t::object), "roots", json::value_t::array)) {
        record.places.push_back(text(root, "path"));
    }
    // Items of all categories go into one flat list; the category itself is not kept.
    for (const json &category : member(report, "categories", json::value_t::array)) {
        for (const json &item : member(category, "items", json::value_t::array)) {
            HistoryItem entry;
            entry.ruleID = text(member(item, "classification", json::value_t::object), "ruleID");
            const auto location = item.find("location");
            if (location != item.end() && location->is_object()) {
                entry.path = text(*location, "path");
            } else {
                const json &paths = member(item, "technicalPaths", json::value_t::array);
                // An empty list, or a first entry that is not a string, leaves the path empty
                // instead of refusing the report.
                if (!paths.empty() && paths.front().is_string()) {
                    entry.path = paths.front().get<std::string>();
                }
            }
            entry.measuredBytes = size(item, "measuredBytes");
            entry.logicalBytes = size(item, "logicalBytes");
            entry.fileCount = size(item, "fileCount");
            record.items.push_back(std::move(entry));
        }
    }
    return record;
}

} // namespace

std::variant<HistoryRecord, std::string> recordOfSavedReport(std::string_view text)
{
    try {
        // The final false turns off parse exceptions: bad syntax gives a discarded value, tested
        // next.
        const json document = json::parse(text.begin(), text.end(), nullptr, false);
        if (document.is_discarded()) {
            return std::string("not JSON");
        }
        return readReport(document);
    } catch (const NotAReport &problem) {
        return "not a report of lumidor: " + problem.what;
    } catch (const std::exception &problem) {
        return std::string("not JSON: ") + problem.what();
    }
}

} // namespace lumidor
