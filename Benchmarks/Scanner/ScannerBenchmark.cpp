// Measures the scanner against the cheapest walk that gathers the same facts.
//
//   ScannerBenchmark [--tree DIR] [--entries N] [--rounds R] [--walkers W]
//
// Without --tree it builds (once, then reuses) a tree of about N entries (default 320,000) shaped
// like a home Library folder: many small folders of small files, a few folders of many entries,
// some deep nesting. Each round walks the tree with the scanner (callbacks that only count), with a
// bare single-threaded openat + getdents64 + fstatat walk, with the same bare walk on two threads
// sharing a queue of folders (the floor of any two-thread walk) and with `du -s`, in rotating order
// after one warm-up walk; it prints the median of each, their ratios, and the scanner's peak memory
// for the whole tree and for a tenth of it. --walkers sets the scanner's walkers (default: its own
// choice). The scanner also walks without reading block maps, which it reads only on file systems
// that can share blocks (btrfs, XFS) for files of 1 MiB or more: their ratio is what reading them
// costs (Benchmarks/Check/block_maps_on_btrfs.sh makes such a tree).
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "OrvikInfrastructure/Posix/FileSystemScanner.h"
#include "OrvikInfrastructure/Posix/OpenFilesLimit.h"

#include <spawn.h>

extern char **environ;

namespace
{

using Clock = std::chrono::steady_clock;

struct WalkCount {
    std::int64_t entries = 0;
    std::int64_t bytes = 0;
};

// ---- Tree generation -------------------------------------------------------------------------

class TreeBuilder
{
public:
    explicit TreeBuilder(std::int64_t target)
        : m_target(target)
    {
    }

    void build(const std::string &root)
    {
        std::filesystem::create_directories(root);
        const int fd = openFolder(AT_FDCWD, root.c_str());
        // A few wide folders, as caches and message stores have.
        for (int wide = 0; wide < 3; ++wide) {
            const int folder = makeFolder(fd, ("WideCache" + std::to_string(wide)).c_str());
            for (int index = 0; index < 12000; ++index) {
                makeFile(folder, ("entry-" + std::to_string(index) + ".cache").c_str());
            }
            ::close(folder);
        }
        const char *areas[] = {"Caches", "Application Support", "Containers", "Logs", "Preferences", "Developer"};
        int area = 0;
        while (m_made < m_target) {
            const int folder = makeFolder(fd, areas[area % 6], true);
            const std::string app = "com.example.app" + std::to_string(m_apps++);
            const int appFolder = makeFolder(folder, app.c_str());
            fillApp(appFolder, 0);
            ::close(appFolder);
            ::close(folder);
            ++area;
        }
        ::close(fd);
    }

    [[nodiscard]] std::int64_t made() const { return m_made; }

private:
    void fillApp(int folder, int depth)
    {
        std::uniform_int_distribution<int> files(2, 24);
        std::uniform_int_distribution<int> folders(depth < 2 ? 2 : 0, depth < 5 ? 4 : 0);
        const int fileCount = files(m_random);
        for (int index = 0; index < fileCount && m_made < m_target; ++index) {
            makeFile(folder, ("data-" + std::to_string(index) + (index % 3 == 0 ? ".db" : ".plist")).c_str());
        }
        const int folderCount = folders(m_random);
        for (int index = 0; index < folderCount && m_made < m_target; ++index) {
            const int child = makeFolder(folder, ("Folder" + std::to_string(index)).c_str());
            fillApp(child, depth + 1);
            ::close(child);
        }
    }

    static int openFolder(int parent, const char *name)
    {
        const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            throw std::runtime_error(std::string("cannot open ") + name + ": " + std::strerror(errno));
        }
        return fd;
    }

    int makeFolder(int parent, const char *name, bool mayExist = false)
    {
        if (::mkdirat(parent, name, 0755) == 0) {
            ++m_made;
        } else if (!(mayExist && errno == EEXIST)) {
            throw std::runtime_error(std::string("cannot make ") + name + ": " + std::strerror(errno));
        }
        return openFolder(parent, name);
    }

    void makeFile(int parent, const char *name)
    {
        const int fd = ::openat(parent, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error(std::string("cannot make ") + name + ": " + std::strerror(errno));
        }
        // Small files with real content, a few larger sparse ones.
        std::uniform_int_distribution<int> size(0, 3000);
        const int bytes = size(m_random);
        if (bytes < 2900) {
            std::vector<char> content(static_cast<std::size_t>(bytes), 'x');
            if (::write(fd, content.data(), content.size()) < 0) {
                ::close(fd);
                throw std::runtime_error("write failed");
            }
        } else if (::ftruncate(fd, static_cast<off_t>(bytes) * 100000) != 0) {
            ::close(fd);
            throw std::runtime_error("ftruncate failed");
        }
        ::close(fd);
        ++m_made;
    }

    std::int64_t m_target;
    std::int64_t m_made = 0;
    int m_apps = 0;
    std::mt19937 m_random{20261215};
};

// ---- The walks -------------------------------------------------------------------------------

// Lists `folder` with getdents64 and stats every entry but "." and ".." with
// fstatat(AT_SYMLINK_NOFOLLOW), handing each one that answers to onEntry(name, status).
template<typename OnEntry>
void listFolder(int folder, std::vector<char> &buffer, OnEntry &&onEntry)
{
    for (;;) {
        const ssize_t bytes = ::getdents64(folder, buffer.data(), buffer.size());
        if (bytes <= 0) {
            return;
        }
        for (ssize_t offset = 0; offset < bytes;) {
            const auto *record = reinterpret_cast<const struct dirent64 *>(buffer.data() + offset);
            offset += record->d_reclen;
            const char *name = record->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) {
                continue;
            }
            struct stat status = {};
            if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                onEntry(name, status);
            }
        }
    }
}

// The bare walk: one thread, recursive, getdents64 + fstatat(AT_SYMLINK_NOFOLLOW) per entry.
void bareWalk(int folder, WalkCount &count, std::vector<char> &buffer)
{
    std::vector<std::string> subfolders;
    listFolder(folder, buffer, [&](const char *name, const struct stat &status) {
        ++count.entries;
        if (S_ISDIR(status.st_mode)) {
            subfolders.emplace_back(name);
        } else {
            count.bytes += static_cast<std::int64_t>(status.st_blocks) * 512;
        }
    });
    for (const auto &name : subfolders) {
        const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            bareWalk(child, count, buffer);
            ::close(child);
        }
    }
}

WalkCount bare(const std::string &root)
{
    WalkCount count;
    std::vector<char> buffer(64 * 1024);
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        bareWalk(fd, count, buffer);
        ::close(fd);
    }
    return count;
}

// The bare walk on `threads` threads: they share a queue of opened folders (last in, first out);
// each takes one, lists it with getdents64, stats every entry with fstatat and queues its
// subfolders, opened relative to it. The walk ends when the queue is empty and nobody is listing.
WalkCount bareParallel(const std::string &root, unsigned threads)
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> queue;
    std::size_t listing = 0;
    std::atomic<std::int64_t> entries{0};
    std::atomic<std::int64_t> bytes{0};
    if (const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        queue.push_back(fd);
    }
    const auto work = [&] {
        std::vector<char> buffer(64 * 1024);
        std::vector<int> found;
        WalkCount local;
        for (;;) {
            int folder = -1;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] {
                    return !queue.empty() || listing == 0;
                });
                if (queue.empty()) {
                    break;
                }
                folder = queue.back();
                queue.pop_back();
                ++listing;
            }
            listFolder(folder, buffer, [&](const char *name, const struct stat &status) {
                ++local.entries;
                if (S_ISDIR(status.st_mode)) {
                    const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    if (child >= 0) {
                        found.push_back(child);
                    }
                } else {
                    local.bytes += static_cast<std::int64_t>(status.st_blocks) * 512;
                }
            });
            ::close(folder);
            {
                const std::lock_guard guard(lock);
                queue.insert(queue.end(), found.begin(), found.end());
                --listing;
            }
            found.clear();
            changed.notify_all();
        }
        entries += local.entries;
        bytes += local.bytes;
    };
    std::vector<std::thread> helpers;
    for (unsigned index = 1; index < threads; ++index) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread &helper : helpers) {
        helper.join();
    }
    return {entries.load(), bytes.load()};
}

// Counts what one walker of the scanner delivers.
class CountingSink final : public orvik::ObservationSink
{
public:
    void observe(const orvik::StorageObservation &, const orvik::WalkPlace &) override { ++entries; }
    std::int64_t entries = 0;
};

std::size_t walkers = 0; // as FileSystemScanner::Options has it

WalkCount scanner(const std::string &root, bool blockMaps = true)
{
    WalkCount count;
    const orvik::FileSystemScanner reader(orvik::Profile::macOS, orvik::FileSystemScanner::Options{walkers, blockMaps});
    const orvik::ScanRequest request{{orvik::ScanRoot{root, "Benchmark", false}}, true};
    std::deque<CountingSink> sinks;
    const orvik::ScanSummary summary = reader.scan(
        request,
        [&]() -> orvik::ObservationSink & {
            return sinks.emplace_back();
        },
        [](const orvik::ScanProgress &) {},
        {});
    for (const CountingSink &sink : sinks) {
        count.entries += sink.entries;
    }
    --count.entries; // the root's own observation
    // The bare walk stats links like any entry; the scanner counts them without observing them.
    count.entries += summary.symbolicLinksSkipped;
    count.bytes = summary.measuredBytes;
    return count;
}

WalkCount du(const std::string &root)
{
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "du";
    std::string flag = "-s";
    std::string path = root;
    char *arguments[] = {program.data(), flag.data(), path.data(), nullptr};
    if (posix_spawnp(&child, "du", &actions, nullptr, arguments, environ) != 0) {
        throw std::runtime_error("cannot run du");
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
    return {};
}

double seconds(const std::function<WalkCount()> &walk, WalkCount *count = nullptr)
{
    const auto start = Clock::now();
    const WalkCount result = walk();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (count != nullptr) {
        *count = result;
    }
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Peak resident memory (kB) of a child process that runs `work` and nothing else.
long peakKilobytesOf(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage = {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) < 0) {
        return -1;
    }
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    // The two-thread bare walk keeps every folder it has found open until it lists it.
    (void)orvik::OpenFilesLimit::raiseToHardLimit();
    std::string tree;
    std::int64_t entries = 320000;
    int rounds = 7;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--tree" && index + 1 < argc) {
            tree = argv[++index];
        } else if (argument == "--entries" && index + 1 < argc) {
            entries = std::strtoll(argv[++index], nullptr, 10);
        } else if (argument == "--walkers" && index + 1 < argc) {
            walkers = static_cast<std::size_t>(std::strtoull(argv[++index], nullptr, 10));
        } else if (argument == "--rounds" && index + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++index]));
        } else {
            std::fprintf(stderr, "usage: %s [--tree DIR] [--entries N] [--rounds R] [--walkers W]\n", argv[0]);
            return 2;
        }
    }
    try {
        if (tree.empty()) {
            tree = (std::filesystem::temp_directory_path() / ("orvik-scanner-benchmark-" + std::to_string(entries)))
                       .string();
            const std::string marker = tree + "/.complete";
            if (!std::filesystem::exists(marker)) {
                std::filesystem::remove_all(tree);
                std::printf("building %lld entries in %s ...\n", static_cast<long long>(entries), tree.c_str());
                std::fflush(stdout);
                TreeBuilder builder(entries);
                builder.build(tree);
                std::ofstream(marker) << builder.made() << '\n';
            }
        }
        tree = std::filesystem::canonical(tree).string();

        WalkCount fromBare;
        WalkCount fromScanner;
        seconds(
            [&] {
                return bare(tree);
            },
            &fromBare); // warm the caches
        std::printf("tree: %s\nentries: %lld (bare walk), %lld (scanner)\n",
            tree.c_str(),
            static_cast<long long>(fromBare.entries),
            static_cast<long long>(scanner(tree).entries));

        std::vector<double> scannerTimes;
        std::vector<double> withoutBlockMapsTimes;
        std::vector<double> bareTimes;
        std::vector<double> bareTwoTimes;
        std::vector<double> duTimes;
        WalkCount fromBareTwo;
        for (int round = 0; round < rounds; ++round) {
            const std::function<void()> walks[] = {
                [&] {
                    scannerTimes.push_back(seconds(
                        [&] {
                            return scanner(tree);
                        },
                        &fromScanner));
                },
                [&] {
                    withoutBlockMapsTimes.push_back(seconds([&] {
                        return scanner(tree, false);
                    }));
                },
                [&] {
                    bareTimes.push_back(seconds(
                        [&] {
                            return bare(tree);
                        },
                        &fromBare));
                },
                [&] {
                    bareTwoTimes.push_back(seconds(
                        [&] {
                            return bareParallel(tree, 2);
                        },
                        &fromBareTwo));
                },
                [&] {
                    duTimes.push_back(seconds([&] {
                        return du(tree);
                    }));
                },
            };
            constexpr int kWalks = sizeof(walks) / sizeof(walks[0]);
            for (int walk = 0; walk < kWalks; ++walk) {
                walks[(round + walk) % kWalks]();
            }
        }
        const double scannerMedian = median(scannerTimes);
        const double withoutBlockMapsMedian = median(withoutBlockMapsTimes);
        const double bareMedian = median(bareTimes);
        const double bareTwoMedian = median(bareTwoTimes);
        const double duMedian = median(duTimes);
        std::printf("rounds: %d (alternating, warm cache)\n", rounds);
        std::printf("scanner   median %.3f s  (%.0f entries/s)\n",
            scannerMedian,
            static_cast<double>(fromScanner.entries) / scannerMedian);
        std::printf("scanner without block maps median %.3f s\n", withoutBlockMapsMedian);
        std::printf("bare walk median %.3f s  (%.0f entries/s)\n",
            bareMedian,
            static_cast<double>(fromBare.entries) / bareMedian);
        std::printf("bare walk, 2 threads, median %.3f s\n", bareTwoMedian);
        std::printf("du -s     median %.3f s\n", duMedian);
        std::printf("scanner / bare walk = %.3f\n", scannerMedian / bareMedian);
        std::printf("scanner / scanner without block maps = %.3f\n", scannerMedian / withoutBlockMapsMedian);
        std::printf("scanner / du -s     = %.3f\n", scannerMedian / duMedian);
        std::printf("bare walk / du -s   = %.3f\n", bareMedian / duMedian);
        std::printf("bare walk, 2 threads / du -s = %.3f\n", bareTwoMedian / duMedian);
        if (fromBareTwo.entries != fromBare.entries || fromBareTwo.bytes != fromBare.bytes) {
            std::printf("MISMATCH: bare walk on 2 threads %lld entries, on one %lld\n",
                static_cast<long long>(fromBareTwo.entries),
                static_cast<long long>(fromBare.entries));
        }
        if (fromScanner.entries != fromBare.entries || fromScanner.bytes != fromBare.bytes) {
            std::printf("MISMATCH: scanner %lld entries %lld bytes, bare walk %lld entries %lld bytes\n",
                static_cast<long long>(fromScanner.entries),
                static_cast<long long>(fromScanner.bytes),
                static_cast<long long>(fromBare.entries),
                static_cast<long long>(fromBare.bytes));
        }

        // Memory: the peak of a process that only scans, for the whole tree and for a part of it.
        // A part of the tree: its Caches folder, at the top or inside Library.
        std::string part;
        for (const auto &candidate : {tree + "/Caches", tree + "/Library/Caches"}) {
            if (part.empty() && std::filesystem::is_directory(candidate)) {
                part = candidate;
            }
        }
        const long idle = peakKilobytesOf([] {});
        const long partPeak = peakKilobytesOf([&] {
            scanner(part);
        });
        const long wholePeak = peakKilobytesOf([&] {
            scanner(tree);
        });
        const std::int64_t partEntries = part.empty() ? 0 : scanner(part).entries;
        std::printf("peak RSS: %ld kB idle; %ld kB scanning %lld entries; %ld kB scanning %lld entries\n",
            idle,
            partPeak,
            static_cast<long long>(partEntries),
            wholePeak,
            static_cast<long long>(fromScanner.entries));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    return 0;
}
