#pragma once

#include <string_view>
#include <vector>

#include "OrvikApplication/WalkOrder.h"
#include "OrvikDomain/Profile.h"
#include "OrvikDomain/ScanModels.h"

// How the walk records what goes wrong.
namespace orvik::walk
{

// The texts of the walk's issues.
inline constexpr std::string_view kAreaNotAvailable = "This scan area was not available.";
inline constexpr std::string_view kNotAFolder = "This location is not an available folder.";
inline constexpr std::string_view kFileChanged = "A file changed while the scan was running.";
inline constexpr std::string_view kMetadataUnreadable = "Metadata for this item could not be read.";
inline constexpr std::string_view kOtherVolume =
    "A different mounted volume was skipped to prevent accidental cross-volume scanning.";
inline constexpr std::string_view kNotExamined = "This location could not be examined.";

// The texts that name the system, or say why a root was refused, in the words of a profile.
struct IssueWording {
    std::string_view areaNotEnumerated; // a root that could be opened but not listed
    std::string_view locationNotReadable; // a folder below a root that could not be opened
    std::string_view linkedRoot; // a root that is a symbolic link
};

inline constexpr IssueWording kMacWording{
    "macOS did not allow this scan area to be enumerated.",
    "macOS did not allow this location to be read.",
    kAreaNotAvailable,
};

inline constexpr IssueWording kLinuxWording{
    "You do not have permission to list this scan area.",
    "You do not have permission to read this location.",
    "This location is a symbolic link; a check never follows links.",
};

[[nodiscard]] constexpr const IssueWording &wordingOf(Profile profile) noexcept
{
    switch (profile) {
    case Profile::macOS:
        break;
    case Profile::linuxOS:
        return kLinuxWording;
    }
    return kMacWording;
}

// The issues one walker records, each with the place in walk order of what it is about, and the
// count of every kind. Of the issues themselves only the first kMaxKeptIssues in walk order are
// kept: the logs of all walkers, merged, keep exactly the issues a walk on one thread would have
// kept, in the same order. Not thread-safe: one log per walker.
class IssueLog
{
public:
    static constexpr std::size_t kMaxKeptIssues = 250;

    // Folders that could not be read are told in `wording`, which outlives the log.
    explicit IssueLog(const IssueWording &wording = kMacWording) noexcept
        : m_wording(&wording)
    {
    }

    // Records an issue about `path` (written with the home folder as "~", the home folder read
    // anew for every issue) at `place`.
    void record(ScanIssueKind kind, std::string_view path, std::string_view message, WalkPosition place);
    // A folder that could not be opened or listed.
    void recordFolderFailure(std::string_view path, int error, WalkPosition place);
    // An entry that was listed but could not be measured.
    void recordEntryFailure(std::string_view path, int error, WalkPosition place);

    // Takes in the issues of `other`.
    void merge(IssueLog &&other);

    // The kept issues in walk order; the log keeps only its counts.
    [[nodiscard]] std::vector<ScanIssue> takeIssues();
    [[nodiscard]] const IssueCounts &counts() const noexcept { return m_counts; }

private:
    struct Placed {
        WalkPosition place;
        ScanIssue issue;
    };
    // Keeps the first kMaxKeptIssues in walk order.
    void prune();

    const IssueWording *m_wording;
    std::vector<Placed> m_issues;
    IssueCounts m_counts;
};

} // namespace orvik::walk
