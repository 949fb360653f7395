#include "ReportText.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"
#include "VolumeAccountText.h"

namespace lumidor
{

using namespace orvik;

namespace
{

std::string shareText(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0 || part <= 0) {
        return "0%";
    }
    const double share = 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    if (share < 1.0) {
        return "<1%";
    }
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.0f%%", share);
    return buffer.data();
}

std::string timeText(TimePoint time)
{
    const UtcTime utc = utcTime(time);
    std::array<char, 48> buffer{};
    std::snprintf(buffer.data(),
        buffer.size(),
        "%04d-%02u-%02u %02u:%02u UTC",
        utc.year,
        utc.month,
        utc.day,
        utc.hour,
        utc.minute);
    return buffer.data();
}

std::string durationText(double seconds)
{
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), seconds < 10 ? "%.1f s" : "%.0f s", seconds);
    return buffer.data();
}

void appendItem(std::string &out, const ExplanationItem &item, const ReportTextOptions &options)
{
    const std::string size = byteText(item.measuredBytes);
    out += "  ";
    out += size;
    out.append(size.size() < 10 ? 10 - size.size() : 1, ' ');
    out += visibleText(item.title());
    out += "  [";
    out += title(item.classification.risk);
    out += "]\n";
    if (item.classification.reviewPath) {
        out += "            ";
        out += visibleText(abbreviateHome(item.classification.reviewPath->view(), options.homePath));
        out += '\n';
    }
    if (!item.classification.nextStep.empty()) {
        out += "            → ";
        out += item.classification.nextStep.view();
        out += '\n';
    }
    if (const auto &guidance = item.classification.guidance; guidance && guidance->command) {
        out += "            $ ";
        out += guidance->command->view();
        out += '\n';
    }
}

} // namespace

std::string reportText(const ExplanationReport &report, const ReportTextOptions &options)
{
    const ScanSummary &summary = report.scan.summary;
    std::string out;
    out += "Lumidor report · " + timeText(report.createdAt) + "\n";
    out += "Measured " + byteText(report.scan.measuredBytes) + " in " + countText(summary.filesObserved) + " files and "
        + countText(summary.directoriesObserved) + " folders (" + durationText(summary.duration) + ")\n";
    if (report.scan.volume) {
        out += "Free space on disk: " + byteText(report.scan.volume->freeBytes()) + " of "
            + byteText(report.scan.volume->totalBytes()) + "\n";
        // Linux file systems keep free blocks back for the administrator (ext4: 5 %); they are
        // neither used nor free for the user, so they get a line of their own.
        if (report.profile == Profile::linuxOS && report.scan.volume->reservedBytes() > 0) {
            out += "Reserved for the administrator: " + byteText(report.scan.volume->reservedBytes()) + "\n";
        }
    }
    out += "Explained " + byteText(report.explainedBytes) + " · Owner known " + byteText(report.genericBytes)
        + " · Not understood " + byteText(report.unclassifiedBytes) + "\n";
    for (const VolumeAccount &account : report.volumeAccounts) {
        out += volumeAccountText(account, options.homePath);
    }

    if (report.categories.empty()) {
        out += "\nNothing was measured.\n";
    }
    for (const auto &category : report.categories) {
        out += "\n";
        out += title(category.category, report.profile);
        out += " · " + byteText(category.measuredBytes) + " · "
            + shareText(category.measuredBytes, report.scan.measuredBytes) + "\n";
        const std::size_t shown = options.itemsPerCategory == 0
            ? category.items.size()
            : std::min(options.itemsPerCategory, category.items.size());
        for (std::size_t i = 0; i < shown; ++i) {
            appendItem(out, category.items[i], options);
        }
        if (shown < category.items.size()) {
            out += "  and " + countText(static_cast<std::int64_t>(category.items.size() - shown)) + " more\n";
        }
    }

    if (report.isPartial()) {
        out += "\nThis report is partial (" + countText(summary.issueCount()) + " issues):\n";
        for (const auto &[kind, count] : summary.issueCounts) {
            out += "  ";
            out += issueKindWording(kind).reportLine;
            out += " (" + std::string(toRawValue(kind)) + "): " + countText(count) + "\n";
        }
    }
    if (!report.unreadableAreas.empty()) {
        out += "\nNot allowed to read, so not counted above:\n";
        for (const UnreadableArea &area : report.unreadableAreas) {
            out += "  " + visibleText(area.name) + " · " + visibleText(area.path) + "\n";
            out += "    To see its size (administrator rights): " + visibleText(area.sizeCommand) + "\n";
            if (area.command) {
                out += "    Its owner’s own command: " + visibleText(*area.command) + "\n";
            }
        }
    }
    return out;
}

std::string classificationText(std::string_view path, const Classification &classification, Profile profile)
{
    std::string out;
    out += visibleText(path) + "\n";
    out += "  What it is: ";
    out += classification.displayName.view();
    if (classification.reviewName) {
        out += " · " + visibleText(*classification.reviewName);
    }
    out += "\n";
    out += "  Category:   ";
    out += title(classification.category, profile);
    out += "\n  Owner:      " + (classification.owner ? visibleText(*classification.owner) : std::string("unknown"));
    out += "\n  Risk:       ";
    out += title(classification.risk);
    out += "\n  Rule:       " + classification.ruleID.str() + " (" + std::string(toRawValue(classification.confidence))
        + " confidence)\n";
    out += "  " + classification.explanation.str() + "\n";
    if (!classification.whyLarge.empty()) {
        out += "  " + classification.whyLarge.str() + "\n";
    }
    if (classification.reviewPath) {
        out += "  Review:     " + visibleText(*classification.reviewPath) + "\n";
    }
    if (const auto &guidance = classification.guidance) {
        if (guidance->summary != classification.explanation) {
            out += "  " + guidance->summary.str() + "\n";
        }
        out += "  If removed: " + guidance->consequence.str() + "\n";
        out += "  Can I get it back? " + guidance->recovery.str() + "\n";
        out += "  Next step: " + guidance->nextStep.str() + "\n";
        if (!guidance->fallbackSteps.empty()) {
            out += "  " + guidance->fallbackTitle.str() + "\n";
            int number = 1;
            for (const auto &step : guidance->fallbackSteps) {
                out += "    " + std::to_string(number++) + ". " + step.str() + "\n";
            }
        }
        if (guidance->command) {
            out += "  Command (shown, not run): " + guidance->command->str() + "\n";
        }
        if (guidance->sourceURL) {
            out += "  Read more: " + guidance->sourceURL->str() + "\n";
        }
    }
    return out;
}

std::string progressText(const ScanProgress &progress, double elapsedSeconds)
{
    return visibleText(progress.currentArea) + " · " + countText(progress.filesObserved) + " files · "
        + countText(progress.directoriesObserved) + " folders · " + byteText(progress.measuredBytes) + " found · "
        + durationText(elapsedSeconds);
}

} // namespace lumidor
