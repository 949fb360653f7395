#include "ScanHarness.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OrvikApplication/Stopping/StopToken.h"
#include "OrvikInfrastructure/Posix/FileSystemScanner.h"

#include <grp.h>

namespace orvik::testing
{

std::vector<std::string> ScanRun::paths() const
{
    std::vector<std::string> result;
    result.reserve(observations.size());
    for (const auto &observation : observations) {
        result.push_back(observation.path());
    }
    return result;
}

const StorageObservation *ScanRun::find(std::string_view path) const
{
    for (const auto &observation : observations) {
        if (observation.path() == path) {
            return &observation;
        }
    }
    return nullptr;
}

ScanRoot rootAt(std::string path, bool isOptional, std::string displayName)
{
    return ScanRoot{std::move(path), std::move(displayName), isOptional};
}

ScanRequest requestFor(std::vector<ScanRoot> roots, bool stayOnVolume)
{
    return ScanRequest{std::move(roots), stayOnVolume};
}

ScanRun runScan(const ScanRequest &request, std::size_t walkers, Profile profile)
{
    ScanRun run;
    scanInto(run, request, {}, {}, walkers, profile);
    return run;
}

ScanRun runScan(const ScanRequest &request, Profile profile)
{
    return runScan(request, 0, profile);
}

namespace
{

// One walker's observations with their places.
class RecordingSink final : public ObservationSink
{
public:
    struct Recorded {
        WalkPosition place;
        StorageObservation observation;
    };

    RecordingSink(std::mutex &lock, const std::function<void(const StorageObservation &)> &after)
        : m_lock(&lock)
        , m_after(&after)
    {
    }

    void observe(const StorageObservation &observation, const WalkPlace &place) override
    {
        recorded.push_back(Recorded{WalkPosition(place), observation});
        if (*m_after) {
            const std::lock_guard guard(*m_lock);
            (*m_after)(observation);
        }
    }

    std::vector<Recorded> recorded;

private:
    std::mutex *m_lock;
    const std::function<void(const StorageObservation &)> *m_after;
};

} // namespace

void scanInto(ScanRun &run,
    const ScanRequest &request,
    StopToken stop,
    const std::function<void(const StorageObservation &)> &observe,
    std::size_t walkers,
    Profile profile)
{
    const FileSystemScanner reader(profile, FileSystemScanner::Options{walkers});
    std::mutex lock;
    std::deque<RecordingSink> sinks;
    // The observations of all walkers, in walk order.
    const auto gather = [&] {
        std::vector<RecordingSink::Recorded> all;
        for (RecordingSink &sink : sinks) {
            std::move(sink.recorded.begin(), sink.recorded.end(), std::back_inserter(all));
        }
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
            return a.place < b.place;
        });
        run.observations.clear();
        for (auto &recorded : all) {
            run.observations.push_back(std::move(recorded.observation));
        }
    };
    try {
        run.summary = reader.scan(
            request,
            [&]() -> ObservationSink & {
                return sinks.emplace_back(lock, observe);
            },
            [&](const ScanProgress &progress) {
                run.progressTimes.push_back(std::chrono::steady_clock::now());
                run.progress.push_back(progress);
            },
            std::move(stop));
    } catch (...) {
        gather();
        throw;
    }
    gather();
}

std::string issueLine(ScanIssueKind kind, std::string_view path, std::string_view message)
{
    std::string line(toRawValue(kind));
    line.append("|").append(path).append("|").append(message);
    return line;
}

std::vector<std::string> issueLines(const ScanSummary &summary)
{
    std::vector<std::string> result;
    for (const auto &issue : summary.issues) {
        result.push_back(issueLine(issue.kind, issue.path, issue.message));
    }
    return result;
}

std::string describe(const ScanRun &run, bool withVolumes)
{
    std::ostringstream out;
    for (const auto &observation : run.observations) {
        out << "observation " << observation.path();
        if (withVolumes) {
            out << " @" << observation.volumeIdentifier().value_or("-");
        }
        out << '\n';
    }
    for (const auto &line : issueLines(run.summary)) {
        out << "issue " << line << '\n';
    }
    out << "files " << run.summary.filesObserved << '\n'
        << "directories " << run.summary.directoriesObserved << '\n'
        << "links " << run.summary.symbolicLinksSkipped << '\n';
    return out.str();
}

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::string runInChild(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork");
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string output;
        int code = 0;
        try {
            output = body();
        } catch (const std::exception &error) {
            output = std::string("exception: ") + error.what();
            code = 1;
        } catch (...) {
            output = "exception: unknown";
            code = 1;
        }
        std::size_t written = 0;
        while (written < output.size()) {
            const ssize_t part = ::write(channel[1], output.data() + written, output.size() - written);
            if (part <= 0) {
                break;
            }
            written += static_cast<std::size_t>(part);
        }
        ::_exit(code);
    }
    ::close(channel[1]);
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t part = ::read(channel[0], buffer, sizeof buffer);
        if (part < 0 && errno == EINTR) {
            continue;
        }
        if (part <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(part));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status)) {
        return "died";
    }
    return output;
}

bool dropPrivileges()
{
    if (::geteuid() != 0) {
        return true;
    }
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
}

std::string makeFolderChain(const std::string &parent, int depth, const char *leafFile)
{
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string path = parent;
    for (int level = 0; level < depth && fd >= 0; ++level) {
        if (::mkdirat(fd, "d", 0755) != 0) {
            ::close(fd);
            throw std::runtime_error("mkdirat");
        }
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += "/d";
    }
    if (fd < 0) {
        throw std::runtime_error("openat");
    }
    if (leafFile != nullptr) {
        const int file = ::openat(fd, leafFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (file >= 0) {
            ::close(file);
        }
    }
    ::close(fd);
    return path;
}

void removeFolderChain(const std::string &parent, int depth, const char *leafFile)
{
    // Walk down holding every descriptor would need `depth` of them; instead go down and come back
    // up one level at a time through "..", removing as we go.
    int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int reached = 0;
    while (reached < depth) {
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) {
            break;
        }
        ::close(fd);
        fd = next;
        ++reached;
    }
    if (leafFile != nullptr) {
        ::unlinkat(fd, leafFile, 0);
    }
    while (reached > 0) {
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
        ::unlinkat(fd, "d", AT_REMOVEDIR);
        --reached;
    }
    ::close(fd);
}

} // namespace orvik::testing
