// The history of checks through the command line: `report --since`, `history`, `diff` and
// `--no-history`, run as users run them on a generated home.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "ChildProgram.h"
#include "TempTree.h"

#include <utime.h>

namespace lumidor
{
namespace
{

using testing::ChildResult;
using testing::EnvironmentChanges;
using testing::integer;
using testing::lumidor;
using testing::parseDocument;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// A home folder with caches the Linux profile recognises and a thousand small notes, checked with
// its history in a state folder beside it.
class HistoryCommandTest : public ::testing::Test
{
protected:
    HistoryCommandTest()
        : m_home(m_tree.makeDirectory("home"))
        , m_state(m_tree.path("state"))
    {
    }

    ChildResult run(std::vector<std::string> arguments, EnvironmentChanges extra = {}) const
    {
        EnvironmentChanges environment{{"HOME", m_home}, {"XDG_STATE_HOME", m_state}, {"LUMIDOR_PROFILE", "linux"}};
        environment.insert(environment.end(), extra.begin(), extra.end());
        return lumidor(arguments, environment);
    }

    // `report --json --root HOME` with `options`; the document's "since" member.
    QJsonValue checkSince(std::vector<std::string> options = {"--since", "last"}) const
    {
        std::vector<std::string> arguments{"report", "--json", "--root", m_home};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ChildResult check = run(arguments);
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_EQ(check.err, "");
        return parseDocument(check.out)["since"];
    }

    std::string historyFolder() const { return m_state + "/lumidor/history"; }

    orvik::testing::TempTree m_tree;
    std::string m_home;
    std::string m_state;
};

// "kind path" for each listed change, paths relative to the home folder.
std::multiset<std::string> changesOf(const QJsonValue &since, const std::string &home)
{
    std::multiset<std::string> changes;
    for (const QJsonValue &value : since["changes"].toArray()) {
        const QJsonObject change = value.toObject();
        std::string path = change["path"].toString().toStdString();
        if (path.starts_with(home + "/")) {
            path = path.substr(home.size() + 1);
        }
        changes.insert(change["change"].toString().toStdString() + " " + path);
    }
    return changes;
}

// Every path below `root` with its size (folders -1), links not followed.
std::map<std::string, std::int64_t> listing(const std::string &root)
{
    std::map<std::string, std::int64_t> entries;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        entries[entry.path().string()] = entry.is_regular_file() ? static_cast<std::int64_t>(entry.file_size()) : -1;
    }
    return entries;
}

TEST_F(HistoryCommandTest, TheDifferenceListsExactlyTheGrownRemovedNewAndReturnedItems)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 4 * kMiB);
    m_tree.makeFile("home/.cache/yarn/v6/package.tgz", 3 * kMiB);
    for (int index = 0; index < 1000; ++index) {
        m_tree.makeFile("home/Documents/notes/note-" + std::to_string(index) + ".txt", 100);
    }
    EXPECT_TRUE(checkSince().isNull()); // nothing to compare with yet

    m_tree.makeFile("home/.cache/pip/more-wheels.bin", 100 * kMiB);
    std::filesystem::remove_all(m_home + "/.cache/yarn");
    m_tree.makeFile("home/.cache/uv/archive.bin", 10 * kMiB);
    for (int index = 0; index < 1000; ++index) {
        ASSERT_EQ(
            ::utime(m_tree.path("home/Documents/notes/note-" + std::to_string(index) + ".txt").c_str(), nullptr), 0);
    }
    const QJsonValue second = checkSince();

    ASSERT_TRUE(second.isObject());
    EXPECT_TRUE(second["comparable"].toBool());
    EXPECT_EQ(changesOf(second, m_home),
        (std::multiset<std::string>{"grew .cache/pip", "gone .cache/yarn", "new .cache/uv"}));
    EXPECT_GE(integer(second["foundBytesChange"]), 107 * kMiB);
    EXPECT_TRUE(second["usedBytesChange"].isDouble());

    m_tree.makeFile("home/.cache/yarn/v6/package.tgz", 3 * kMiB);
    const QJsonValue third = checkSince();
    EXPECT_EQ(changesOf(third, m_home), std::multiset<std::string>{"cameBack .cache/yarn"});

    // Each check was kept; `history` lists them newest first.
    const ChildResult history = run({"history"});
    EXPECT_EQ(history.status, 0) << history.err;
    EXPECT_EQ(std::count(history.out.begin(), history.out.end(), '\n'), 3);
    EXPECT_NE(history.out.find(" · linux · used "), std::string::npos) << history.out;
}

TEST_F(HistoryCommandTest, TheTextReportEndsWithTheDifferenceOnlyWhenAsked)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 2 * kMiB);
    const ChildResult first = run({"report", "--root", m_home});
    ASSERT_EQ(first.status, 0) << first.err;
    m_tree.makeFile("home/.cache/pip/more.bin", 5 * kMiB);

    const ChildResult plain = run({"report", "--root", m_home, "--no-history"});
    const ChildResult since = run({"report", "--root", m_home, "--since", "last"});

    EXPECT_EQ(plain.out.find("Since the last check"), std::string::npos);
    const auto section = since.out.find("\nSince the last check (");
    ASSERT_NE(section, std::string::npos) << since.out;
    // The report before the section is the report without it, line for line but the time.
    EXPECT_EQ(std::count(since.out.begin(), since.out.begin() + static_cast<std::ptrdiff_t>(section), '\n'),
        std::count(plain.out.begin(), plain.out.end(), '\n'));
    EXPECT_NE(since.out.find("The disk "), std::string::npos);
    EXPECT_NE(since.out.find("grew       ~/.cache/pip"), std::string::npos) << since.out;
}

TEST_F(HistoryCommandTest, DiffComparesTwoSavedReportsWithoutAnyHistory)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 2 * kMiB);
    const ChildResult before = run({"report", "--json", "--root", m_home, "--no-history"});
    m_tree.makeFile("home/.cache/uv/archive.bin", 3 * kMiB);
    const ChildResult after = run({"report", "--json", "--root", m_home, "--no-history"});
    m_tree.writeFile("old.json", before.out);
    m_tree.writeFile("new.json", after.out);
    m_tree.writeFile("other.json", "{\"categories\": 3}");

    const ChildResult diff = run({"diff", "--json", m_tree.path("old.json"), m_tree.path("new.json")});
    const ChildResult text = run({"diff", m_tree.path("old.json"), m_tree.path("new.json")});
    const ChildResult since =
        run({"report", "--json", "--root", m_home, "--no-history", "--since", m_tree.path("old.json")});
    const ChildResult foreign = run({"diff", m_tree.path("old.json"), m_tree.path("other.json")});
    const ChildResult missing = run({"diff", m_tree.path("old.json")});

    ASSERT_EQ(diff.status, 0) << diff.err;
    EXPECT_EQ(changesOf(parseDocument(diff.out), m_home), std::multiset<std::string>{"new .cache/uv"});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.starts_with("Since the saved report of ")) << text.out;
    EXPECT_EQ(changesOf(parseDocument(since.out)["since"], m_home), std::multiset<std::string>{"new .cache/uv"});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_NE(foreign.err.find("not a report of lumidor"), std::string::npos) << foreign.err;
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(std::filesystem::exists(historyFolder()));
}

TEST_F(HistoryCommandTest, ChecksOfOtherPlacesAreNotComparable)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 20 * kMiB);
    m_tree.makeFile("elsewhere/file.bin", 1000);
    ASSERT_EQ(run({"report", "--root", m_home}).status, 0);

    const QJsonValue since = checkSince({"--root", m_tree.path("elsewhere"), "--since", "last"});

    EXPECT_FALSE(since["comparable"].toBool());
    EXPECT_TRUE(since["changes"].toArray().isEmpty());
}

TEST_F(HistoryCommandTest, WithoutHistoryACheckWritesNothing)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 2 * kMiB);
    const std::string temporary = m_tree.makeDirectory("tmp");
    const EnvironmentChanges environment{{"XDG_STATE_HOME", std::nullopt}, {"TMPDIR", temporary}};
    const auto before = listing(m_tree.root());

    const ChildResult off = run({"report", "--root", m_home, "--no-history"}, environment);
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(listing(m_tree.root()), before);

    // With the history on, the one thing added is the history folder in the home's state folder.
    ASSERT_EQ(run({"report", "--root", m_home}, environment).status, 0);
    auto after = listing(m_tree.root());
    std::set<std::string> added;
    for (const auto &[path, size] : after) {
        if (!before.contains(path)) {
            added.insert(path.substr(m_home.size()));
        }
    }
    ASSERT_EQ(added.size(), 5U);
    EXPECT_TRUE(added.contains("/.local/state/lumidor/history"));
    EXPECT_EQ(orvik::testing::statusOf(m_home + "/.local/state/lumidor/history").st_mode & 07777, 0700U);
}

TEST_F(HistoryCommandTest, DamagedCutShortAndForeignFilesAreSkippedWithAMessageAndKept)
{
    m_tree.makeFile("home/.cache/pip/wheels.bin", 2 * kMiB);
    ASSERT_EQ(run({"report", "--root", m_home}).status, 0);
    std::string intact;
    for (const auto &entry : std::filesystem::directory_iterator(historyFolder())) {
        std::ifstream file(entry.path(), std::ios::binary);
        intact.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(intact.empty());
    m_tree.writeFile("state/lumidor/history/check-cut.lumidor-history", intact.substr(0, intact.size() - 9));
    std::string damaged = intact;
    damaged[35] = static_cast<char>(damaged[35] ^ 0x40);
    m_tree.writeFile("state/lumidor/history/check-damaged.lumidor-history", damaged);
    m_tree.writeFile("state/lumidor/history/README", "mine");
    const auto before = listing(historyFolder());

    const ChildResult history = run({"history"});
    const ChildResult report = run({"report", "--json", "--root", m_home, "--since", "last", "--no-history"});
    const QJsonValue since = parseDocument(report.out)["since"];

    EXPECT_EQ(history.status, 0);
    EXPECT_EQ(std::count(history.out.begin(), history.out.end(), '\n'), 1);
    EXPECT_NE(history.err.find("skipped check-cut.lumidor-history: damaged"), std::string::npos) << history.err;
    EXPECT_NE(history.err.find("skipped check-damaged.lumidor-history: damaged"), std::string::npos);
    EXPECT_NE(history.err.find("skipped README: not a history record"), std::string::npos);
    // The report compares with the intact record and says what it skipped.
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(since["comparable"].toBool());
    EXPECT_EQ(report.err, history.err);
    EXPECT_EQ(listing(historyFolder()), before);
}

} // namespace
} // namespace lumidor
