// The Linux profile end to end: the example machine that scripts/make_linux_example_home.py
// builds (a home folder and a system tree), checked by the lumidor command as a user runs it,
// with HOME and LUMIDOR_SYSTEM_ROOT pointing into it.
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "ChildProgram.h"
#include "TempTree.h"

namespace lumidor
{
namespace
{

using testing::Child;
using testing::ChildResult;
using testing::EnvironmentChanges;
using testing::expectConsistent;
using testing::integer;
using testing::lumidor;
using testing::parseDocument;

// The Python interpreter the build found; empty without one.
constexpr const char *kPython = PYTHON3_EXECUTABLE;

// Builds the example machine below `folder`; returns what went wrong, or nothing.
std::string makeMachine(const std::string &folder, bool unreadable)
{
    std::vector<std::string> arguments{LINUX_EXAMPLE_SCRIPT};
    if (unreadable) {
        arguments.emplace_back("--unreadable");
    }
    arguments.push_back(folder);
    const ChildResult run = Child(arguments, {}, kPython).wait();
    if (run.status == 0) {
        return {};
    }
    return "the example machine was not built (exit status " + std::to_string(run.status) + "): " + run.out + run.err;
}

// Every item of a report, in report order.
std::vector<QJsonObject> itemsOf(const QJsonObject &report)
{
    std::vector<QJsonObject> items;
    for (const auto &category : report["categories"].toArray()) {
        for (const auto &item : category.toObject()["items"].toArray()) {
            items.push_back(item.toObject());
        }
    }
    return items;
}

QJsonObject classificationOf(const QJsonObject &item)
{
    return item["classification"].toObject();
}

QJsonValue commandOf(const QJsonObject &classification)
{
    const QJsonValue guidance = classification["guidance"];
    return guidance.isObject() ? guidance.toObject()["command"] : QJsonValue(QJsonValue::Null);
}

// Words that belong to the other profile's platform.
const QRegularExpression kOtherPlatform(QStringLiteral("\\b(Mac|macOS|Finder|Homebrew)\\b"));

// Each text of `value` that names the other platform, with where it is; an item explained as
// Homebrew and the root where Homebrew lives may name Homebrew.
void collectOtherPlatformTexts(const QJsonValue &value, const QString &where, QStringList &found)
{
    if (value.isString()) {
        if (kOtherPlatform.match(value.toString()).hasMatch()) {
            found << where + ": " + value.toString();
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index) {
            collectOtherPlatformTexts(array[index], where + "[" + QString::number(index) + "]", found);
        }
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QString ruleID = object["classification"].toObject()["ruleID"].toString();
        if (ruleID.contains(QStringLiteral("homebrew")) || object["path"].toString().endsWith("/.linuxbrew")) {
            return;
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            collectOtherPlatformTexts(it.value(), where + "." + it.key(), found);
        }
    }
}

void expectOnlyLinuxWords(const QJsonObject &report)
{
    QStringList found;
    collectOtherPlatformTexts(report, QStringLiteral("report"), found);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

std::size_t lineCount(const std::string &text)
{
    std::size_t count = 0;
    for (const char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count;
}

class LinuxExampleMachineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (std::string_view(kPython).empty()) {
            return;
        }
        s_tree = std::make_unique<orvik::testing::TempTree>();
        s_problem = makeMachine(s_tree->path("machine"), false);
        if (s_problem.empty()) {
            s_run = std::make_unique<ChildResult>(run({"report", "--json", "--profile", "linux"}));
        }
    }

    static void TearDownTestSuite()
    {
        s_run.reset();
        s_tree.reset();
    }

    void SetUp() override
    {
        if (std::string_view(kPython).empty()) {
            GTEST_SKIP() << "no Python 3 interpreter to build the example machine with";
        }
        ASSERT_EQ(s_problem, "");
    }

    static std::string machine(const std::string &relative) { return s_tree->path("machine/" + relative); }

    // lumidor on the example machine: its home, its system root, no profile from the environment
    // unless `environment` sets one.
    static ChildResult run(const std::vector<std::string> &arguments, EnvironmentChanges environment = {})
    {
        EnvironmentChanges changes{
            {"HOME", machine("home")}, {"LUMIDOR_SYSTEM_ROOT", machine("system")}, {"LUMIDOR_PROFILE", std::nullopt}};
        changes.insert(changes.end(), environment.begin(), environment.end());
        return lumidor(arguments, changes);
    }

    // The Linux report of the default scope, made once for the suite.
    static QJsonObject linuxReport()
    {
        EXPECT_EQ(s_run->status, 0) << s_run->err;
        EXPECT_EQ(s_run->err, "");
        return parseDocument(s_run->out);
    }

    static inline std::unique_ptr<orvik::testing::TempTree> s_tree;
    static inline std::string s_problem; // why the machine could not be built
    static inline std::unique_ptr<ChildResult> s_run;
};

// The default scope finds every file of the machine, and the report adds up.
TEST_F(LinuxExampleMachineTest, TheDefaultScopeMeasuresTheWholeMachineInOneConsistentReport)
{
    const QJsonObject report = linuxReport();
    EXPECT_EQ(report["profile"].toString().toStdString(), "linux");
    EXPECT_FALSE(report["isPartial"].toBool());
    expectConsistent(report);
    qint64 files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(machine(""))) {
        files += entry.is_regular_file() && !entry.is_symlink() ? 1 : 0;
    }
    const QJsonObject summary = report["scan"].toObject()["summary"].toObject();
    EXPECT_EQ(integer(summary["filesObserved"]), files);
    EXPECT_EQ(integer(summary["issueCount"]), 0);
    expectOnlyLinuxWords(report);

    // The text report tells the same in Linux words.
    const ChildResult text = run({"report", "--all", "--profile", "linux"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_FALSE(kOtherPlatform.match(QString::fromStdString(text.out)).hasMatch()) << text.out;
}

// Each location of the machine is one item (one per folder where the rule says so) under its rule
// or its generic area, in its category. Waits for the Linux catalogue and areas: before they are
// merged every location is an unidentified item.
TEST_F(LinuxExampleMachineTest, EachLocationIsExplainedByItsRuleInItsCategory)
{
    struct Expected {
        std::string path; // below the machine
        std::string ruleID;
        std::string category;
    };
    const std::string stable = "home/.rustup/toolchains/stable-x86_64-unknown-linux-gnu";
    const std::string nightly = "home/.rustup/toolchains/nightly-2024-05-01-x86_64-unknown-linux-gnu";
    const Expected expected[] = {
        {"system/var/cache/apt/archives", "linux.system.apt-archives", "packagesAndArchives"},
        {"system/var/log/journal", "linux.system.journal", "systemManaged"},
        {"system/usr/lib/modules/6.8.0-31-generic", "linux.system.kernel-modules", "systemManaged"},
        {"system/usr/lib/modules/6.8.0-35-generic", "linux.system.kernel-modules", "systemManaged"},
        {"system/boot", "linux.system.boot", "systemManaged"},
        {"home/.npm/_cacache", "linux.developer.npm-cache", "developerTools"},
        {"home/.cache/pip", "linux.developer.pip-cache", "developerTools"},
        {"home/.cargo/registry", "linux.developer.cargo-registry", "developerTools"},
        {stable, "linux.developer.rustup-toolchains", "developerTools"},
        {nightly, "linux.developer.rustup-toolchains", "developerTools"},
        {"system/var/lib/docker", "linux.developer.docker-engine", "developerTools"},
        {"home/.docker/desktop/vms", "linux.virtualization.docker-desktop-disk", "virtualMachines"},
        {"system/var/lib/flatpak", "linux.apps.flatpak-system", "packagesAndArchives"},
        {"home/.local/share/Trash", "linux.apps.trash", "applicationData"},
        {"home/.cache/thumbnails", "linux.caches.thumbnails", "cachesAndLogs"},
        // Generic areas: an app's or a service's folder no rule claims.
        {"home/.cache/quillnote", "linux.generic.cache.quillnote", "cachesAndLogs"},
        {"home/.cache/skyatlas", "linux.generic.cache.skyatlas", "cachesAndLogs"},
        {"home/.local/share/quillnote", "linux.generic.share.quillnote", "applicationData"},
        {"home/.config/quillnote", "linux.generic.config.quillnote", "applicationData"},
        {"system/var/log/tidewatch", "linux.generic.log.tidewatch", "cachesAndLogs"},
        {"system/var/cache/skyatlas", "linux.generic.var-cache.skyatlas", "cachesAndLogs"},
        {"system/var/lib/tidewatch", "linux.generic.var-lib.tidewatch", "systemManaged"},
        {"system/var/lib/polkit-1", "linux.generic.var-lib.polkit-1", "systemManaged"},
        // The package lists and the package database have rules of their own.
        {"system/var/lib/apt/lists", "linux.system.apt-lists", "systemManaged"},
        {"system/var/lib/dpkg", "linux.system.dpkg-database", "systemManaged"},
        // One item per installed Python version.
        {"home/.pyenv/versions/3.11.7", "linux.developer.pyenv-versions", "developerTools"},
        {"home/.pyenv/versions/3.12.1", "linux.developer.pyenv-versions", "developerTools"},
        {"home/.pyenv", "linux.developer.pyenv-home", "developerTools"},
        // A log and its rotated copies are one item, reviewed at the log's own path.
        {"system/var/log/syslog", "linux.generic.log.syslog", "cachesAndLogs"},
        {"system/var/log/dpkg.log", "linux.generic.log.dpkg.log", "cachesAndLogs"},
        {"system/var/log/wtmp", "linux.generic.log.wtmp", "cachesAndLogs"},
        {"system/var/log/btmp", "linux.generic.log.btmp", "cachesAndLogs"},
    };
    // Each item by its review path; no two items share one.
    std::map<std::string, QJsonObject> byPath;
    for (const QJsonObject &item : itemsOf(linuxReport())) {
        const std::string reviewPath = classificationOf(item)["reviewPath"].toString().toStdString();
        if (!reviewPath.empty()) {
            EXPECT_TRUE(byPath.emplace(reviewPath, classificationOf(item)).second) << "two items for " << reviewPath;
        }
    }
    for (const Expected &want : expected) {
        SCOPED_TRACE(want.path);
        const auto found = byPath.find(machine(want.path));
        if (found == byPath.end()) {
            ADD_FAILURE() << "no item for " << want.path;
            continue;
        }
        EXPECT_EQ(found->second["ruleID"].toString().toStdString(), want.ruleID);
        EXPECT_EQ(found->second["category"].toString().toStdString(), want.category);
    }
}

// The owning tool's command is given where it has one, and only there. The commands wait for the
// Linux catalogue; the generic areas and the unidentified entries have none today already.
TEST_F(LinuxExampleMachineTest, ItemsGiveTheOwningToolsCommandWhereItHasOne)
{
    const std::map<std::string, std::string> commands{
        {"linux.system.apt-archives", "sudo apt-get clean"},
        {"linux.system.journal", "journalctl --disk-usage"},
        {"linux.developer.npm-cache", "npm cache clean --force"},
        {"linux.developer.pip-cache", "pip cache purge"},
        {"linux.developer.docker-engine", "docker system df"},
        {"linux.apps.flatpak-system", "flatpak uninstall --unused"},
        {"linux.developer.pyenv-versions", "pyenv versions"},
        {"linux.system.dpkg-database", "dpkg-query --list"},
    };
    std::set<std::string> seen;
    for (const QJsonObject &item : itemsOf(linuxReport())) {
        const QJsonObject classification = classificationOf(item);
        const std::string ruleID = classification["ruleID"].toString().toStdString();
        SCOPED_TRACE(ruleID);
        const QJsonValue command = commandOf(classification);
        if (const auto known = commands.find(ruleID); known != commands.end()) {
            seen.insert(ruleID);
            EXPECT_EQ(command.toString().toStdString(), known->second);
        } else if (ruleID == "linux.generic.log.wtmp" || ruleID == "linux.generic.log.btmp") {
            // The login records name the command that shows them.
            EXPECT_FALSE(command.isNull());
        } else if (ruleID.starts_with("linux.generic.") || classification["category"].toString() == "unclassified") {
            EXPECT_TRUE(command.isNull()) << command.toString().toStdString();
        }
    }
    // Every tool with a command has an item on this machine.
    for (const auto &entry : commands) {
        EXPECT_TRUE(seen.contains(entry.first)) << "no item for " << entry.first;
    }
}

// Small items (below 64 KiB measured) are left out of the default text report's lists and only
// counted in "and N more"; --all and JSON keep them.
TEST_F(LinuxExampleMachineTest, TheTextReportFoldsSmallItemsAwayButTheCompleteReportsKeepThem)
{
    const std::string small = "polkit System Data"; // 1 kB
    const std::string large = "APT Package Downloads"; // 300 kB
    bool inJson = false;
    for (const QJsonObject &item : itemsOf(linuxReport())) {
        inJson = inJson || classificationOf(item)["displayName"].toString().toStdString() == small;
    }
    EXPECT_TRUE(inJson);
    const ChildResult all = run({"report", "--all", "--profile", "linux"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find(small), std::string::npos) << all.out;
    const ChildResult folded = run({"report", "--profile", "linux"});
    ASSERT_EQ(folded.status, 0) << folded.err;
    EXPECT_EQ(folded.out.find(small), std::string::npos) << folded.out;
    EXPECT_NE(folded.out.find(large), std::string::npos) << folded.out;
    // The Files the System Manages category: its small items are counted, not listed.
    EXPECT_NE(folded.out.find(" more\n"), std::string::npos) << folded.out;
}

// The profile comes from --profile, else from LUMIDOR_PROFILE, else from the platform built for;
// the same machine read as a Mac is a macOS report.
TEST_F(LinuxExampleMachineTest, TheReportSaysWhichProfileExplainedIt)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> environment; // LUMIDOR_PROFILE
        std::string profile;
    };
    const Case cases[] = {
        {{"--profile", "macos"}, std::nullopt, "macos"},
        {{"--profile=macos"}, "linux", "macos"},
        {{}, "macos", "macos"},
        {{"--profile", "linux"}, "macos", "linux"},
        {{}, std::nullopt, "linux"}, // built for Linux
    };
    for (const Case &test : cases) {
        std::vector<std::string> arguments{"report", "--json"};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        SCOPED_TRACE(test.profile + " from " + (test.arguments.empty() ? "the environment" : test.arguments.front()));
        const ChildResult report = run(arguments, {{"LUMIDOR_PROFILE", test.environment}});
        ASSERT_EQ(report.status, 0) << report.err;
        const QJsonObject document = parseDocument(report.out);
        EXPECT_EQ(document["profile"].toString().toStdString(), test.profile);
        expectConsistent(document);
    }
}

// explain tells what a path is without a check, in the chosen profile; the rule ids wait for the
// Linux catalogue.
TEST_F(LinuxExampleMachineTest, ExplainNamesTheRuleOfEachPath)
{
    struct Case {
        std::string path;
        std::string ruleID;
        std::string command;
    };
    const Case cases[] = {
        {"system/var/cache/apt/archives/example-package-0_1.0-1_amd64.deb",
            "linux.system.apt-archives",
            "sudo apt-get clean"},
        {"home/.cache/pip/wheels/7c/1e/example_package_0-1.0-py3-none-any.whl",
            "linux.developer.pip-cache",
            "pip cache purge"},
    };
    std::vector<std::string> arguments{"explain", "--json", "--profile", "linux"};
    for (const Case &test : cases) {
        arguments.push_back(machine(test.path));
    }
    const ChildResult explained = run(arguments);
    ASSERT_EQ(explained.status, 0) << explained.err;
    EXPECT_EQ(explained.err, "");
    std::istringstream lines(explained.out);
    std::string line;
    std::size_t index = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(index, std::size(cases)) << line;
        SCOPED_TRACE(cases[index].path);
        const QJsonObject classification = parseDocument(line);
        EXPECT_EQ(classification["profile"].toString().toStdString(), "linux");
        EXPECT_EQ(classification["ruleID"].toString().toStdString(), cases[index].ruleID);
        EXPECT_EQ(commandOf(classification).toString().toStdString(), cases[index].command);
        QStringList found;
        collectOtherPlatformTexts(classification, QStringLiteral("explanation"), found);
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
        ++index;
    }
    EXPECT_EQ(index, std::size(cases));
}

// A profile that does not exist, by option or by environment, is a usage error told in one line
// that names the valid ones; nothing is checked.
TEST_F(LinuxExampleMachineTest, AnUnknownProfileIsAUsageErrorOfOneLine)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> environment; // LUMIDOR_PROFILE
        std::string named; // what the message names as wrong
    };
    const Case cases[] = {
        {{"report", "--profile", "bogus"}, std::nullopt, "--profile \"bogus\""},
        {{"report", "--json", "--profile=bogus"}, "linux", "--profile \"bogus\""},
        {{"explain", "--profile", "bogus", "/"}, std::nullopt, "--profile \"bogus\""},
        {{"report", "--json"}, "bogus", "LUMIDOR_PROFILE \"bogus\""},
        {{"report", "--json"}, "", "LUMIDOR_PROFILE is empty"},
        {{"explain", "/"}, "", "LUMIDOR_PROFILE is empty"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.named);
        const ChildResult bad = run(test.arguments, {{"LUMIDOR_PROFILE", test.environment}});
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(lineCount(bad.err), 1U) << bad.err;
        EXPECT_TRUE(bad.err.starts_with("lumidor: ")) << bad.err;
        EXPECT_NE(bad.err.find(test.named), std::string::npos) << bad.err;
        EXPECT_NE(bad.err.find("macos or linux"), std::string::npos) << bad.err;
    }
}

// A --root that is a file, a link, missing or unreadable is named in the report with what is
// wrong, the report is partial, and every other root is still measured in full. The exit status
// is success, as for any partial report (`lumidor --help`: 1 is a check that failed).
TEST_F(LinuxExampleMachineTest, ABadRootIsNamedAndTheOtherRootsAreStillMeasured)
{
    const std::string good = machine("home/.config");
    const ChildResult alone = run({"report", "--json", "--profile", "linux", "--root", good});
    ASSERT_EQ(alone.status, 0) << alone.err;
    const qint64 goodBytes = integer(parseDocument(alone.out)["scan"].toObject()["measuredBytes"]);
    ASSERT_GT(goodBytes, 0);

    const orvik::testing::TempTree other;
    struct Case {
        std::string name;
        std::string path;
        std::string kind;
        std::string message;
    };
    std::vector<Case> cases{
        {"a file",
            machine("system/boot/vmlinuz-6.8.0-35-generic"),
            "unavailableRoot",
            "This location is not an available folder."},
        {"a symbolic link to a folder",
            other.makeSymlink("linked-config", machine("home/.config")),
            "unavailableRoot",
            "This location is a symbolic link; a check never follows links."},
        {"a missing folder", machine("system/var/lib/missing"), "unavailableRoot", "This scan area was not available."},
    };
    // Root reads every folder whatever its mode, so only another user meets an unreadable one.
    if (::geteuid() != 0) {
        ASSERT_EQ(makeMachine(other.path("locked"), true), "");
        cases.push_back({"an unreadable folder",
            other.path("locked/system/var/lib/docker"),
            "permissionDenied",
            "You do not have permission to list this scan area."});
    }
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const ChildResult bad = run({"report", "--json", "--profile", "linux", "--root", test.path, "--root", good});
        EXPECT_EQ(bad.status, 0) << bad.err;
        EXPECT_EQ(bad.err, "");
        const QJsonObject report = parseDocument(bad.out);
        expectConsistent(report);
        expectOnlyLinuxWords(report);
        EXPECT_TRUE(report["isPartial"].toBool());
        EXPECT_EQ(integer(report["scan"].toObject()["measuredBytes"]), goodBytes);
        const QJsonArray issues = report["scan"].toObject()["summary"].toObject()["issues"].toArray();
        ASSERT_EQ(issues.size(), 1) << bad.out;
        const QJsonObject issue = issues[0].toObject();
        EXPECT_EQ(issue["path"].toString().toStdString(), test.path);
        EXPECT_EQ(issue["kind"].toString().toStdString(), test.kind);
        EXPECT_EQ(issue["message"].toString().toStdString(), test.message);
    }
}

} // namespace
} // namespace lumidor
