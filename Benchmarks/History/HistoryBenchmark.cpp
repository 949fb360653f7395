// What the history of checks costs after each check: writing one record of 1,000 items (encoding,
// compressing, the temporary file, the rename and the pruning read of the folder), and reading the
// folder's records back and computing the difference from the last one. The folder holds the 30
// records kept by default. Records are built like those of a developer's home: rule ids repeat,
// paths share their folders.
//
// Run: HistoryBenchmark --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The "recordBytes" counter is the size of one record file.

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "OrvikApplication/CheckHistory.h"
#include "OrvikInfrastructure/History/HistoryRecordCodec.h"
#include "OrvikInfrastructure/Posix/HistoryFolder.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace orvik;

constexpr std::size_t kItems = 1000;
constexpr int kRecordsKept = 30;

HistoryRecord sampleRecord(int check)
{
    std::mt19937 random(20241218U + static_cast<unsigned>(check));
    std::uniform_int_distribution<std::int64_t> size(4096, std::int64_t{2} << 30);
    HistoryRecord record;
    record.createdAt = TimePoint(std::chrono::hours(24 * (19000 + check)));
    record.profile = Profile::linuxOS;
    record.user = "/home/someone";
    record.places = {"/home/someone", "/var/cache", "/var/log", "/var/lib/flatpak", "/var/lib/docker"};
    record.volume = VolumeSnapshot(std::int64_t{1} << 40, std::int64_t{300} << 30);
    static constexpr std::array kRules{"linux.cache.pip",
        "linux.cache.thumbnails",
        "linux.dev.node-modules",
        "linux.dev.cargo-target",
        "linux.flatpak.app",
        "linux.unidentified",
        "linux.logs.journal",
        "linux.docker.image"};
    for (std::size_t index = 0; index < kItems; ++index) {
        const std::int64_t bytes = size(random);
        record.items.push_back({kRules.at(index % kRules.size()),
            "/home/someone/Projects/project-" + std::to_string(index / 20) + "/packages/module-" + std::to_string(index)
                + "/node_modules",
            bytes,
            bytes - bytes / 8,
            bytes / 40000});
        record.foundBytes += bytes;
    }
    return record;
}

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "lumidor-history-XXXXXX").string();
        m_path = ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;
    [[nodiscard]] std::string history() const { return m_path + "/history"; }

private:
    std::string m_path;
};

HistoryFolder fullFolder(const TemporaryFolder &folder)
{
    HistoryFolder history(folder.history());
    for (int check = 0; check < kRecordsKept; ++check) {
        (void)history.save(sampleRecord(check), kRecordsKept);
    }
    return history;
}

void writeRecord(benchmark::State &state)
{
    const TemporaryFolder folder;
    HistoryFolder history = fullFolder(folder);
    const HistoryRecord record = sampleRecord(kRecordsKept);
    for (auto _ : state) {
        const HistorySaveOutcome outcome = history.save(record, kRecordsKept);
        if (outcome.result != HistorySaving::saved) {
            state.SkipWithError(outcome.message.c_str());
            break;
        }
    }
    state.counters["recordBytes"] = static_cast<double>(HistoryRecordCodec::encode(record).size());
}
BENCHMARK(writeRecord)->Unit(benchmark::kMillisecond);

void readAndCompare(benchmark::State &state)
{
    const TemporaryFolder folder;
    const HistoryFolder history = fullFolder(folder);
    const HistoryRecord current = sampleRecord(kRecordsKept);
    for (auto _ : state) {
        const StoredHistory stored = history.load();
        const auto last = CheckHistory::lastRecord(stored.records, current);
        if (!last) {
            state.SkipWithError("no record");
            break;
        }
        benchmark::DoNotOptimize(CheckHistory::differenceFrom(stored.records, *last, current));
    }
}
BENCHMARK(readAndCompare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
