#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikDomain/Profile.h"
#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "ScopedEnvironment.h"
#if defined(__linux__)
#include "OrvikInfrastructure/Linux/LinuxCalls.h"
#endif

namespace orvik::testing
{

// Issue messages the scanner writes, as the tests expect them.
constexpr std::string_view kNotExamined = "This location could not be examined.";
constexpr std::string_view kLocationNotReadable = "macOS did not allow this location to be read.";
constexpr std::string_view kMetadataUnreadable = "Metadata for this item could not be read.";

// The calls this build's scanner makes to measure an entry and to list a folder, chosen by the same
// switches as the scanner's own (statx and getdents64 on Linux unless ORVIK_PORTABLE_CALLS_ONLY,
// fstatat and readdir elsewhere): faults are injected where the walk really asks.
#if defined(ORVIK_HAVE_STATX)
inline constexpr posix::Call kStatusCall = posix::Call::extendedStatusAt;
#else
inline constexpr posix::Call kStatusCall = posix::Call::fileStatusAt;
#endif
#if defined(ORVIK_HAVE_GETDENTS)
inline constexpr posix::Call kListingCall = posix::Call::readDirectoryEntries;
#else
inline constexpr posix::Call kListingCall = posix::Call::readDirectory;
#endif

// Everything one scan delivered; the observations in walk order (by their places, whichever walker
// delivered them), the progress in the order it was reported.
struct ScanRun {
    std::vector<StorageObservation> observations;
    std::vector<ScanProgress> progress;
    std::vector<std::chrono::steady_clock::time_point> progressTimes;
    ScanSummary summary;

    [[nodiscard]] std::vector<std::string> paths() const;
    [[nodiscard]] const StorageObservation *find(std::string_view path) const;
};

ScanRoot rootAt(std::string path, bool isOptional = false, std::string displayName = "Area");
ScanRequest requestFor(std::vector<ScanRoot> roots, bool stayOnVolume = true);

// Scans with FileSystemScanner (worded for `profile`), recording every observation and progress
// into `run` (so what was delivered stays visible when the scan throws); `observe` (when set) runs
// after an observation has been recorded, on the walker's thread, one call at a time whatever
// walker delivered it. `walkers` as FileSystemScanner::Options has it (0: as many as the scanner
// chooses).
void scanInto(ScanRun &run,
    const ScanRequest &request,
    StopToken stop = {},
    const std::function<void(const StorageObservation &)> &observe = {},
    std::size_t walkers = 0,
    Profile profile = Profile::macOS);
ScanRun runScan(const ScanRequest &request, std::size_t walkers = 0, Profile profile = Profile::macOS);
ScanRun runScan(const ScanRequest &request, Profile profile);

// The issues of a summary as "kind|path|message" lines, for compact expectations.
std::vector<std::string> issueLines(const ScanSummary &summary);

// A sink that hands every observation to a function, for a scan with a single walker.
class CallbackSink final : public ObservationSink
{
public:
    explicit CallbackSink(std::function<void(const StorageObservation &)> callback)
        : m_callback(std::move(callback))
    {
    }
    void observe(const StorageObservation &observation, const WalkPlace &) override { m_callback(observation); }

private:
    std::function<void(const StorageObservation &)> m_callback;
};
std::string issueLine(ScanIssueKind kind, std::string_view path, std::string_view message);

// A run as text lines, for results that come back from a child process: "observation <path>"
// (followed by " @<volume>" when asked for), "issue <kind|path|message>", "files <n>",
// "directories <n>", "links <n>".
std::string describe(const ScanRun &run, bool withVolumes = false);
std::vector<std::string> lines(std::string_view text);

// Runs `body` in a forked child process and returns what it returned; a child that throws
// returns "exception: <what>", one that dies returns "died".
std::string runInChild(const std::function<std::string()> &body);
// In a child: become the unprivileged user "nobody"; false when that is not possible.
bool dropPrivileges();

// A chain of `depth` nested folders named "d" below `parent`, built and removed with relative
// calls (the full path is far beyond PATH_MAX). Returns the path of the deepest folder.
std::string makeFolderChain(const std::string &parent, int depth, const char *leafFile);
void removeFolderChain(const std::string &parent, int depth, const char *leafFile);

} // namespace orvik::testing
