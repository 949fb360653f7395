// The lumidor command run as users run it: a child process on a real temporary tree.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include "ChildProgram.h"
#include "OrvikApplication/Text/UnicodeText.h"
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

TEST(CommandLineTest, JsonReportOfARealTreeIsOneConsistentDocument)
{
    orvik::testing::TempTree tree;
    tree.makeFile("Library/Caches/com.example.app/cache.db", 10000);
    tree.makeFile("Library/Logs/app.log", 3000);
    tree.makeFile("Downloads/Setup.dmg", 5000);
    tree.makeFile("bad\xff folder/x.bin", 700);
    tree.makeSymlink("Downloads/link", "/usr");

    const ChildResult run = lumidor({"report", "--json", "--root", tree.root()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject report = parseDocument(run.out);
    expectConsistent(report);
    const QJsonObject summary = report["scan"].toObject()["summary"].toObject();
    EXPECT_EQ(integer(summary["filesObserved"]), 4);
    EXPECT_EQ(integer(summary["symbolicLinksSkipped"]), 1);
    EXPECT_EQ(report["isPartial"].toBool(), false);
    ASSERT_EQ(summary["roots"].toArray().size(), 1);
    EXPECT_EQ(summary["roots"].toArray()[0].toObject()["isOptional"].toBool(), false);
    EXPECT_TRUE(report["scan"].toObject()["volume"].isObject());
    // The folder whose name is not valid UTF-8 is measured and shown with a replacement character.
    EXPECT_NE(run.out.find("bad\xef\xbf\xbd folder"), std::string::npos);
}

// Names that break lines, drive a terminal or reverse what follows them: the JSON report holds
// their exact text, the text report shows them as visible escapes on one line each.
TEST(CommandLineTest, HardNamesAreExactInJsonAndVisibleInText)
{
    struct Case {
        std::string name;
        std::string shown; // as the text report writes it
    };
    std::string longName;
    for (int i = 0; i < 127; ++i) {
        longName += "\xC3\xA9";
    }
    longName += "x"; // 255 bytes
    const Case cases[] = {
        {"two\nlines", "two\\nlines"},
        {"report\xE2\x80\xAEgpj.exe", "report\\u{202E}gpj.exe"},
        {"bell\x07 and \x1B[2J", "bell\\u{7} and \\u{1B}[2J"},
        {longName, longName},
    };
    orvik::testing::TempTree tree;
    for (const Case &test : cases) {
        tree.makeFile(test.name + "/data.bin", 5000);
    }

    const ChildResult json = lumidor({"report", "--json", "--root", tree.root()});
    ASSERT_EQ(json.status, 0) << json.err;
    const QJsonObject report = parseDocument(json.out);
    expectConsistent(report);
    QStringList reviewPaths;
    for (const auto &category : report["categories"].toArray()) {
        for (const auto &item : category.toObject()["items"].toArray()) {
            reviewPaths << item.toObject()["classification"].toObject()["reviewPath"].toString();
        }
    }
    // Every item, however small: the Linux report otherwise only counts small items.
    const ChildResult text = lumidor({"report", "--all", "--root", tree.root()});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(QString::fromUtf8(text.out).toUtf8().toStdString() == text.out) << "not valid UTF-8";
    for (const char c : text.out) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control byte " << static_cast<int>(byte);
    }
    EXPECT_EQ(text.out.find("\xE2\x80\xAE"), std::string::npos);
    for (const Case &test : cases) {
        SCOPED_TRACE(test.shown);
        EXPECT_TRUE(reviewPaths.contains(QString::fromStdString(tree.root() + "/" + test.name))) << json.out;
        EXPECT_NE(text.out.find("/" + test.shown + "\n"), std::string::npos) << text.out;
    }
}

// The first character of `text` that would act on a terminal instead of showing: a control
// character other than the line break (C0, DEL, C1), a bidirectional mark, embedding, override or
// isolate, or a byte that is not part of valid UTF-8 (0x9B alone is a terminal's CSI). Empty when
// there is none. `ownSequence`, the writer's own sequence, is allowed.
std::string firstActingCharacter(const std::string &text, std::string_view ownSequence = {})
{
    for (std::size_t index = 0; index < text.size();) {
        if (!ownSequence.empty() && std::string_view(text).substr(index).starts_with(ownSequence)) {
            index += ownSequence.size();
            continue;
        }
        const orvik::UnicodeText::CodePoint c =
            orvik::UnicodeText::firstCodePoint(std::string_view(text).substr(index));
        const char32_t v = c.value;
        const bool control = (v < 0x20 && v != '\n') || (v >= 0x7F && v < 0xA0);
        const bool bidi =
            v == 0x061C || v == 0x200E || v == 0x200F || (v >= 0x202A && v <= 0x202E) || (v >= 0x2066 && v <= 0x2069);
        if (!c.valid || control || bidi) {
            std::array<char, 16> code{};
            std::snprintf(code.data(), code.size(), "U+%04X", static_cast<unsigned>(v));
            const std::size_t lineBreak = text.rfind('\n', index);
            const std::size_t lineStart = lineBreak == std::string::npos ? 0 : lineBreak + 1;
            return (c.valid ? std::string(code.data()) : std::string("invalid UTF-8"))
                + " in the line: " + text.substr(lineStart, text.find('\n', index) - lineStart);
        }
        index += c.bytes.size();
    }
    return {};
}

// Folder names that would set the terminal's clipboard (OSC 52), drive it, break a line or
// reverse what follows them, through every text the command line writes: the report and its
// progress line on a terminal, the report with --all, explain (whose name, rule and explanation
// are built from the folder's name) on both profiles, the message for a path it cannot examine,
// the usage errors that quote an argument or the profile variable, and the message for a missing
// window program. None carries a raw acting character; the text report escaped them before.
TEST(CommandLineTest, NoTextOutputCarriesARawControlOrBidiCharacterOfAName)
{
    struct Case {
        const char *name;
        std::string folder;
    };
    const Case cases[] = {
        {"OSC 52 setting the clipboard", "\x1B]52;c;aGVsbG8=\x07"},
        {"CSI clearing the screen", "clear\x1B[2J"},
        {"BEL", "bell\x07"},
        {"TAB", "tab\tname"},
        {"line break", "two\nlines"},
        {"carriage return", "over\rwritten"},
        {"DEL", "del\x7F"},
        {"C1 CSI, U+009B",
            "c1\xC2\x9B"
            "31m"},
        {"C1 CSI as one raw byte",
            "raw\x9B"
            "31m"},
        {"RLO, U+202E", "report\xE2\x80\xAEgpj.exe"},
        {"LRO, RLE, LRE, PDF",
            "\xE2\x80\xAD"
            "a\xE2\x80\xAB"
            "b\xE2\x80\xAA"
            "c\xE2\x80\xAC"},
        {"LRI, RLI, FSI, PDI",
            "\xE2\x81\xA6"
            "a\xE2\x81\xA7"
            "b\xE2\x81\xA8"
            "c\xE2\x81\xA9"},
        {"LRM, RLM, ALM",
            "\xE2\x80\x8E"
            "a\xE2\x80\x8F"
            "b\xD8\x9C"},
        {"invalid UTF-8", "bad\xFF\xC3("},
    };
    orvik::testing::TempTree tree;
    const std::string home = tree.makeDirectory("home");
    const EnvironmentChanges environment{{"HOME", home},
        {"LUMIDOR_PROFILE", std::nullopt},
        {"LUMIDOR_SYSTEM_ROOT", std::nullopt},
        {"QT_QPA_PLATFORM", "offscreen"}};
    tree.makeDirectory("bin");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string linuxData = tree.makeFile("home/.local/share/" + c.folder + "/data.bin", 5000);
        const std::string linuxFolder = linuxData.substr(0, linuxData.rfind('/'));
        const std::string macData = tree.makeFile("home/Library/Application Support/" + c.folder + "/data.bin", 5000);
        const std::string macFolder = macData.substr(0, macData.rfind('/'));
        const std::string program = tree.path("bin/" + c.folder + "/lumidor");
        tree.makeDirectory("bin/" + c.folder);
        std::filesystem::copy_file(LUMIDOR_EXECUTABLE, program);
        tree.setMode("bin/" + c.folder + "/lumidor", 0755);

        struct Run {
            const char *output;
            ChildResult result;
            int status;
        };
        const auto run = [&](const std::vector<std::string> &arguments,
                             EnvironmentChanges changes = {},
                             testing::ErrorStream error = testing::ErrorStream::file,
                             std::string on = {}) {
            changes.insert(changes.begin(), environment.begin(), environment.end());
            return Child(arguments, changes, std::move(on), error).wait();
        };
        const Run runs[] = {
            {"report text, progress on a terminal",
                run({"report", "--profile", "linux", "--root", linuxFolder}, {}, testing::ErrorStream::terminal),
                0},
            {"report --all", run({"report", "--all", "--profile", "linux", "--root", linuxFolder}), 0},
            {"explain, Linux, and a path it cannot examine",
                run({"explain", "--profile", "linux", linuxFolder, linuxData, linuxFolder + "/missing"}),
                1},
            {"explain, macOS", run({"explain", "--profile", "macos", macFolder, macData}), 0},
            {"unknown command", run({c.folder}), 2},
            {"argument report does not take", run({"report", c.folder}), 2},
            {"unknown option", run({"report", "--" + c.folder}), 2},
            {"profile that is not one", run({"explain", "--profile", c.folder, "/"}), 2},
            {"variable that is not a profile", run({"explain", "/"}, {{"LUMIDOR_PROFILE", c.folder}}), 2},
            {"window program missing", run({}, {}, testing::ErrorStream::file, program), 1},
        };
        for (const Run &r : runs) {
            SCOPED_TRACE(r.output);
            EXPECT_EQ(r.result.status, r.status) << r.result.err;
            EXPECT_EQ(firstActingCharacter(r.result.out), "");
            // The progress line redraws itself with the writer's own carriage return and erase.
            EXPECT_EQ(firstActingCharacter(r.result.err, "\r\x1B[K"), "");
        }
        EXPECT_NE(runs[0].result.err.find("\r\x1B[K"), std::string::npos) << "no progress line was drawn";
        EXPECT_NE(runs[2].result.out.find("What it is: "), std::string::npos) << runs[2].result.out;
        EXPECT_NE(runs[2].result.err.find("cannot examine"), std::string::npos) << runs[2].result.err;
        EXPECT_NE(runs[3].result.out.find("What it is: "), std::string::npos) << runs[3].result.out;
    }
}

TEST(CommandLineTest, TextReportListsCategoriesAndMissingRootsMakeItPartial)
{
    orvik::testing::TempTree tree;
    tree.makeFile("Caches/one.bin", 4000);
    const ChildResult run = lumidor({"report", "--root", tree.path("Caches"), "--root", tree.path("missing")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Measured "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("This report is partial"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("unavailableRoot"), std::string::npos) << run.out;
}

TEST(CommandLineTest, InterruptPrintsThePartialReportAndExits130)
{
    orvik::testing::TempTree tree;
    tree.makeFile("a/file", 100);
    Child child({"report", "--json", "--root", tree.root(), "--root", "/usr"});
    // Wait until the program has taken over the interrupt key, then press it.
    const std::string status = "/proc/" + std::to_string(child.pid()) + "/status";
    bool ready = false;
    for (int attempt = 0; attempt < 5000 && !ready; ++attempt) {
        std::ifstream file(status);
        std::string line;
        while (std::getline(file, line)) {
            if (line.rfind("SigBlk:", 0) == 0) {
                ready = (std::stoull(line.substr(7), nullptr, 16) & (1ULL << (SIGINT - 1))) != 0;
            }
        }
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(ready);
    ::kill(child.pid(), SIGINT);
    const ChildResult run = child.wait();
    ASSERT_EQ(run.status, 130) << run.err;
    const QJsonObject report = parseDocument(run.out);
    expectConsistent(report);
    EXPECT_TRUE(report["isPartial"].toBool());
    const QJsonObject counts = report["scan"].toObject()["summary"].toObject()["issueCounts"].toObject();
    EXPECT_EQ(integer(counts["cancelled"]), 1);
}

TEST(CommandLineTest, ExplainTellsWhatEachPathIsAndNamesThoseItCannotExamine)
{
    orvik::testing::TempTree tree;
    const std::string file = tree.makeFile("Downloads/Setup.dmg", 10);
    const ChildResult run = lumidor({"explain", "--json", "--profile", "macos", file, tree.path("missing")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("missing"), std::string::npos) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const QJsonObject classification = parseDocument(line);
        EXPECT_EQ(classification["ruleID"].toString(), "packages.installers-and-archives");
        EXPECT_TRUE(classification["guidance"].isObject());
        EXPECT_EQ(classification["profile"].toString(), "macos");
        ++count;
    }
    EXPECT_EQ(count, 1);
}

TEST(CommandLineTest, UsageErrorsExitWithTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {{"frobnicate"}, 2},
        {{"report", "--bogus"}, 2},
        {{"report", "--root"}, 2},
        {{"explain", "/", "--profile"}, 2},
        {{"explain"}, 2},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{}, 1}, // the window, with no display to open it on
    };
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.front());
        const ChildResult run = lumidor(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("Usage: lumidor"), std::string::npos);
            EXPECT_EQ(run.out, "");
        }
        if (c.arguments.empty()) {
            EXPECT_NE(run.err.find("no display"), std::string::npos);
        }
    }
}

// A display that is named but does not answer is no display: both programs say so plainly and
// exit with 1, before Qt is started (it would abort).
TEST(CommandLineTest, ADisplayThatDoesNotAnswerIsNoDisplay)
{
    struct Case {
        const char *name;
        EnvironmentChanges environment;
    };
    orvik::testing::TempTree tree;
    tree.writeFile("not-a-socket", "");
    const Case cases[] = {
        {"local X display without a server", {{"DISPLAY", ":4987"}}},
        {"X display named by a socket path that is not a socket", {{"DISPLAY", tree.path("not-a-socket") + ":0"}}},
        {"X display that is not a display name", {{"DISPLAY", "nonsense"}}},
        {"remote X display that refuses", {{"DISPLAY", "127.0.0.1:4987.0"}}},
        {"Wayland display without a compositor",
            {{"WAYLAND_DISPLAY", "wayland-lumidor-test"}, {"XDG_RUNTIME_DIR", tree.path("")}}},
        {"the X plug-in chosen, no X server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":4987"}}},
    };
    for (const char *program : {LUMIDOR_EXECUTABLE, LUMIDOR_WINDOW_EXECUTABLE}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(program) + ": " + c.name);
            EnvironmentChanges environment{
                {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
            environment.insert(environment.end(), c.environment.begin(), c.environment.end());
            Child child({}, environment, program);
            const ChildResult run = child.wait();
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_EQ(run.err,
                "lumidor: there is no display to open the window on.\n"
                "Run `lumidor report` for a report in the terminal, or `lumidor --help`.\n");
        }
    }
}

// Without arguments `lumidor` replaces itself with the window's program beside it (here a stand-in
// that tells what it got), which runs with the same environment and whose exit status is the one
// the user sees. Without that program it says what is missing and exits with 1.
TEST(CommandLineTest, WithoutArgumentsTheWindowsProgramBesideItTakesOver)
{
    struct Case {
        const char *name;
        bool windowProgram;
        int status;
        std::string out;
        std::string errPart;
    };
    orvik::testing::TempTree tree;
    const std::string program = tree.path("bin/lumidor");
    tree.makeDirectory("bin");
    std::filesystem::copy_file(LUMIDOR_EXECUTABLE, program);
    const Case cases[] = {
        {"window program beside it", true, 7, "window program, 0 arguments, profile linux\n", ""},
        {"window program missing",
            false,
            1,
            "",
            "its program lumidor-window is missing (looked for " + tree.path("bin/lumidor-window")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.windowProgram) {
            tree.writeFile("bin/lumidor-window",
                "#!/bin/sh\necho \"window program, $# arguments, profile $LUMIDOR_PROFILE\"\nexit 7\n");
            tree.setMode("bin/lumidor-window", 0755);
        } else {
            std::filesystem::remove(tree.path("bin/lumidor-window"));
        }
        Child child({}, {{"QT_QPA_PLATFORM", "offscreen"}, {"LUMIDOR_PROFILE", "linux"}}, program);
        const ChildResult run = child.wait();
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    }
}

TEST(CommandLineTest, AProfileThatIsNotOneIsAOneLineUsageError)
{
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        const char *environment; // LUMIDOR_PROFILE, or null
        const char *message;
    };
    const Case cases[] = {
        {"unknown name", {"report", "--profile", "windows"}, nullptr, "--profile \"windows\" is not a profile"},
        {"unknown name, joined", {"explain", "--profile=MacOS", "/"}, nullptr, "--profile \"MacOS\" is not a profile"},
        {"unknown variable", {"explain", "/"}, "bsd", "LUMIDOR_PROFILE \"bsd\" is not a profile"},
        {"empty variable", {"explain", "/"}, "", "LUMIDOR_PROFILE is empty"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.environment != nullptr) {
            ::setenv("LUMIDOR_PROFILE", c.environment, 1);
        }
        const ChildResult run = lumidor(c.arguments);
        ::unsetenv("LUMIDOR_PROFILE");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("use macos or linux\n"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(CommandLineTest, HelpAndVersionDoNotReadTheProfileVariable)
{
    ::setenv("LUMIDOR_PROFILE", "bogus", 1);
    const ChildResult help = lumidor({"--help"});
    const ChildResult version = lumidor({"--version"});
    ::unsetenv("LUMIDOR_PROFILE");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_NE(help.out.find("LUMIDOR_PROFILE"), std::string::npos);
    EXPECT_EQ(version.status, 0) << version.err;
}

// --profile is read by the parser of every other option: with two dashes or one, its value after
// "=" or next, anywhere among the arguments, the last one given winning, never after "--". It
// outranks the variable, and the JSON says which profile explained.
TEST(CommandLineTest, TheProfileOptionIsReadLikeEveryOtherOption)
{
    struct Case {
        std::vector<std::string> arguments;
        const char *profile;
    };
    orvik::testing::TempTree tree;
    tree.makeFile("a/file", 100);
    const Case cases[] = {
        {{"explain", "--json", "--profile", "macos", "/"}, "macos"},
        {{"explain", "--json", "--profile=macos", "/"}, "macos"},
        {{"explain", "--json", "-profile", "macos", "/"}, "macos"},
        {{"explain", "--json", "-profile=macos", "/"}, "macos"},
        {{"explain", "--json", "/", "-profile=macos"}, "macos"},
        {{"explain", "--json", "--profile=macos", "-profile=linux", "/"}, "linux"},
        {{"explain", "--json", "/"}, "linux"},
        {{"report", "--json", "-profile=macos", "--root", tree.root()}, "macos"},
        {{"report", "--json", "--root", tree.root(), "-profile", "macos"}, "macos"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ChildResult run = lumidor(c.arguments, {{"LUMIDOR_PROFILE", "linux"}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(parseDocument(run.out)["profile"].toString(), c.profile);
    }
    // After "--" it is a path like any other.
    const ChildResult path =
        lumidor({"explain", "--json", "/", "--", "-profile=macos"}, {{"LUMIDOR_PROFILE", "linux"}});
    EXPECT_EQ(path.status, 1);
    EXPECT_NE(path.err.find("cannot examine -profile=macos"), std::string::npos) << path.err;
    EXPECT_EQ(parseDocument(path.out)["profile"].toString(), "linux");
}

} // namespace
} // namespace lumidor
