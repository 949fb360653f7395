/*
 * Turns a finished report, a single classification or a progress snapshot into plain text. Each of
 * the three public functions collects its output in a TerminalText of its own and moves the text
 * out at the end, so calls share no state. The report is written from top to bottom: totals, disk
 * figures, volume accounts, categories with their items, then issues and unreadable places. The
 * helpers in the unnamed namespace supply the percentages, the durations and the block of lines
 * for one item.
 */
#include "ReportText.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"
#include "ReclaimableText.h"
#include "TerminalText.h"
#include "VolumeAccountText.h"
#include "VolumeAccountWording.h"

namespace lumidor
{

using namespace orvik;

namespace
{

// A part or whole of zero or less gives "0%", which also keeps the division below from ever seeing
// a zero divisor.
std::string shareText(std::int64_t part, std::int64_t whole)
{
    if (whole <= 0 || part <= 0) {
        return "0%";
    }
    const double share = 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    // Tested before rounding, so something small but present never reads as nothing: 3 of 1000 is
    // 0.3 and becomes "<1%", where "%.0f" would print "0%".
    if (share < 1.0) {
        return "<1%";
    }
    // Room for 15 characters and the terminator; snprintf cuts a longer number off instead of
    // writing past the end.
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.0f%%", share);
    return buffer.data();
}

// One decimal below ten seconds, whole seconds from there on: 3.24 gives "3.2 s", 12.6 gives "13
// s". The unrounded value picks the format, so 9.97 still comes out as "10.0 s".
std::string durationText(double seconds)
{
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), seconds < 10 ? "%.1f s" : "%.0f s", seconds);
    return buffer.data();
}

void appendItem(TerminalText &out, const ExplanationItem &item, const ReportTextOptions &options)
{
    const std::string size = byteText(item.measuredBytes);
    out << "  " << size;
    // Pads the size to ten characters so that titles line up with the indented lines below them:
    // "1.2 GB" has six and gets four spaces. A size of ten or more gets one space, which also
    // keeps the unsigned subtraction from wrapping.
    out.spaces(size.size() < 10 ? 10 - size.size() : 1);
    out << item.title() << "  [" << title(item.classification.risk) << "]\n";
    if (item.classification.reviewPath) {
        out << "            " << abbreviateHome(item.classification.reviewPath->view(), options.homePath) << "\n";
    }
    if (!item.classification.nextStep.empty()) {
        out << "            → " << item.classification.nextStep << "\n";
    }
    if (const auto &guidance = item.classification.guidance; guidance && guidance->command) {
        out << "            $ " << *guidance->command << "\n";
    }
    // An empty text means there is nothing to say about what comes back, and then no line is
    // written.
    if (const std::string line = reclaimableText(item.reclaimableRange(), item.measuredBytes); !line.empty()) {
        out << "            " << line << "\n";
    }
}

} // namespace

std::string reportText(const ExplanationReport &report, const ReportTextOptions &options)
{
    const ScanSummary &summary = report.scan.summary;
    TerminalText out;
    out << "Lumidor report · " << minuteText(report.createdAt) << "\n";
    out << "Measured " << byteText(report.scan.measuredBytes) << " in " << countText(summary.filesObserved)
        << " files and " << countText(summary.directoriesObserved) << " folders (" << durationText(summary.duration)
        << ")\n";
    if (report.scan.volume) {
        out << "Free space on disk: " << byteText(report.scan.volume->freeBytes()) << " of "
            << byteText(report.scan.volume->totalBytes()) << "\n";
        // Linux file systems keep free blocks back for the administrator (ext4: 5 %); they are
        // neither used nor free for the user, so they get a line of their own.
        if (report.profile == Profile::linuxOS && report.scan.volume->reservedBytes() > 0) {
            out << AccountWording::kReserved << ": " << byteText(report.scan.volume->reservedBytes()) << "\n";
        }
    }
    out << "Explained " << byteText(report.explainedBytes) << " · Owner known " << byteText(report.genericBytes)
        << " · Not understood " << byteText(report.unclassifiedBytes) << "\n";
    for (const VolumeAccount &account : report.volumeAccounts) {
        out << volumeAccountText(account, options.homePath);
    }

    if (report.categories.empty()) {
        out << "\nNothing was measured.\n";
    }
    for (const auto &category : report.categories) {
        // The share is taken of everything the scan measured. Each share is rounded by itself, so
        // the percentages need not add up to 100.
        out << "\n"
            << title(category.category, report.profile) << " · " << byteText(category.measuredBytes) << " · "
            << shareText(category.measuredBytes, report.scan.measuredBytes) << "\n";
        const std::size_t limit = options.itemsPerCategory;
        std::size_t shown = 0;
        for (const ExplanationItem &item : category.items) {
            // A limit of 0 switches off both tests, the count and the size. Otherwise an item must
            // pass both: with a limit of 5 and eight items of which three reach smallItemBytes,
            // three are listed and the line below says "and 5 more".
            if (limit != 0 && (shown == limit || item.measuredBytes < options.smallItemBytes)) {
                continue;
            }
            appendItem(out, item, options);
            ++shown;
        }
        // Counts everything left out, for whichever reason. `shown` never exceeds the number of
        // items, so the subtraction cannot wrap.
        if (shown < category.items.size()) {
            out << "  and " << countText(static_cast<std::int64_t>(category.items.size() - shown)) << " more\n";
        }
    }

    if (report.isPartial()) {
        out << "\nThis report is partial (" << countText(summary.issueCount()) << " issues):\n";
        for (const auto &[kind, count] : summary.issueCounts) {
            out << "  " << issueKindWording(kind).reportLine << " (" << toRawValue(kind) << "): " << countText(count)
                << "\n";
        }
    }
    if (!report.unreadableAreas.empty()) {
        out << "\nNot allowed to read, so not counted above:\n";
        for (const UnreadableArea &area : report.unreadableAreas) {
            out << "  " << area.name << " · " << area.path << "\n";
            out << "    To see its size (administrator rights): " << area.sizeCommand << "\n";
            if (area.command) {
                out << "    Its owner’s own command: " << *area.command << "\n";
            }
        }
    }
    return std::move(out).text();
}

std::string classificationText(std::string_view path, const Classification &classification, Profile profile)
{
    TerminalText out;
    out << path << "\n";
    out << "  What it is: " << classification.displayName;
    if (classification.reviewName) {
        out << " · " << *classification.reviewName;
    }
    out << "\n";
    out << "  Category:   " << title(classification.category, profile) << "\n";
    out << "  Owner:      ";
    if (classification.owner) {
        out << *classification.owner;
    } else {
        out << "unknown";
    }
    out << "\n";
    out << "  Risk:       " << title(classification.risk) << "\n";
    out << "  Rule:       " << classification.ruleID << " (" << toRawValue(classification.confidence)
        << " confidence)\n";
    out << "  " << classification.explanation << "\n";
    if (!classification.whyLarge.empty()) {
        out << "  " << classification.whyLarge << "\n";
    }
    if (classification.reviewPath) {
        out << "  Review:     " << *classification.reviewPath << "\n";
    }
    if (const auto &guidance = classification.guidance) {
        // The explanation has already been printed above, so a summary with the same wording is
        // left out.
        if (guidance->summary != classification.explanation) {
            out << "  " << guidance->summary << "\n";
        }
        out << "  If removed: " << guidance->consequence << "\n";
        out << "  Can I get it back? " << guidance->recovery << "\n";
        out << "  Next step: " << guidance->nextStep << "\n";
        if (!guidance->fallbackSteps.empty()) {
            out << "  " << guidance->fallbackTitle << "\n";
            // Steps are numbered from 1 in their stored order; the title and the list appear only
            // when there is at least one step.
            int number = 1;
            for (const auto &step : guidance->fallbackSteps) {
                out << "    " << std::to_string(number++) << ". " << step << "\n";
            }
        }
        if (guidance->command) {
            out << "  Command (shown, not run): " << *guidance->command << "\n";
        }
        if (guidance->sourceURL) {
            out << "  Read more: " << *guidance->sourceURL << "\n";
        }
    }
    return std::move(out).text();
}

// Ends without a line break, which leaves it to the caller how one progress line follows another.
std::string progressText(const ScanProgress &progress, double elapsedSeconds)
{
    TerminalText out;
    out << progress.currentArea << " · " << countText(progress.filesObserved) << " files · "
        << countText(progress.directoriesObserved) << " folders · " << byteText(progress.measuredBytes) << " found · "
        << durationText(elapsedSeconds);
    return std::move(out).text();
}

} // namespace lumidor
