/*
 * Turns the program's arguments into one of four commands, report, explain, history or diff, and
 * gives back the exit status. runCommandLine picks the command and is the one place that catches
 * UsageError, so the helpers and commands can throw it from any depth. Each command parses its
 * options, settles the profile and then has compose build its services, so the usage errors raised
 * here come before anything is composed. Results go to out, problems and progress to err, which
 * keeps a piped report free of both.
 */
#include "CommandLine.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <span>
#include <variant>

#include "CommandLineOptions.h"
#include "HistoryCommands.h"
#include "OrvikApplication/CheckHistory.h"
#include "OrvikApplication/ScanRootNormalizer.h"
#include "OrvikDomain/HistoryRecord.h"
#include "OrvikDomain/LexicalPath.h"
#include "Presentation/HistoryText.h"
#include "Presentation/ReportJson.h"
#include "Presentation/ReportText.h"
#include "Presentation/TerminalText.h"
#include "ProfileSetting.h"

namespace lumidor
{

using namespace orvik;

namespace
{

// The project version, as the build states it.
constexpr const char *kVersion = LUMIDOR_VERSION;

// Ends a command whose arguments make no sense; runCommandLine prints the message and returns
// kExitUsage. It does not derive from std::exception, so a handler for that type does not take it.
struct UsageError {
    std::string message;
    // Whether the usage text follows the message; a profile that is not one is told on one line,
    // which names the profiles there are.
    bool withUsage = true;
};

// A relative path is joined to the working directory passed in, not to one asked of the system
// here. With "/home/u" as that directory, "docs" becomes "/home/u/docs".
std::string absolutePath(const std::string &path, const std::string &workingDirectory)
{
    if (path.starts_with('/')) {
        return LexicalPath::normalize(path);
    }
    return LexicalPath::normalize(workingDirectory + "/" + path);
}

// Gives a root its display name. Nothing follows the slash in "/", so the whole path is returned
// and a non-empty path does not end up with an empty name: "/home/u" gives "u", "/" gives "/".
std::string lastComponent(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? path : name;
}

// A slash at index 0 is handled apart, because cutting there would leave an empty string: "/a"
// gives "/", while "/a/b" gives "/a".
std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Parses the options of one command; throws UsageError for anything it does not know. Arguments
// are bytes (a path need not be valid UTF-8) and come out exactly as they went in.
ParsedArguments parse(const std::vector<std::string> &arguments, std::span<const CommandOption> options)
{
    // parseArguments answers with either the parsed arguments or an error text. Throwing the text
    // spares each command an error path of its own.
    auto parsed = parseArguments(arguments, options);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        throw UsageError{*error};
    }
    return std::get<ParsedArguments>(std::move(parsed));
}

// The profile the command explains: the last --profile given, else the variable (ProfileSetting).
Profile chosenProfile(const ParsedArguments &parsed, const char *profileVariable)
{
    const std::vector<std::string> given = parsed.values("profile");
    // The view handed over points into the strings of given, so given has to stay alive until
    // chooseProfile returns.
    const ProfileSetting setting =
        chooseProfile(given.empty() ? std::nullopt : std::optional<std::string_view>(given.back()), profileVariable);
    if (setting.problem) {
        throw UsageError{*setting.problem, false};
    }
    return setting.profile;
}

// Runs one check and prints it. The steps depend on each other: the options are settled first,
// then comes the scan, then the optional measuring of the rest, the difference, the saving and the
// output. A stopped check goes through the same later steps with its partial report and differs in
// its exit status; a failed one returns early and is neither saved nor printed.
int runReport(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err)
{
    static constexpr std::array<CommandOption, 9> kOptions{{
        {"json"},
        {"all"},
        {"root", true},
        {"no-stay-on-volume"},
        {"whole-volume"},
        {"since", true},
        {"no-history"},
        {"profile", true},
    }};
    const ParsedArguments parsed = parse(arguments, kOptions);
    // The command's own name is the first positional, so a size of 1 means nothing was added. For
    // "report foo" the size is 2 and at(1) is the "foo" to complain about.
    if (parsed.positional().size() > 1) {
        throw UsageError{"report takes no arguments besides its options: " + parsed.positional().at(1)};
    }
    const std::vector<std::string> roots = parsed.values("root");
    // An empty value must be refused here: absolutePath would join it to the working directory and
    // the check would quietly walk that folder.
    for (const std::string &value : roots) {
        if (value.empty()) {
            throw UsageError{"--root needs a folder"};
        }
    }
    const std::vector<std::string> sinceValues = parsed.values("since");
    // A repeated --since is refused, unlike a repeated --profile, where the last one counts.
    if (sinceValues.size() > 1) {
        throw UsageError{"--since takes one value"};
    }
    const CommandLineServices services = compose(chosenProfile(parsed, profileVariable));
    std::optional<SinceChoice> since;
    // Resolved before the scan, so that an unusable value ends the command at once and not after a
    // long check. This is told as a failure, without the usage text.
    if (!sinceValues.empty()) {
        auto choice = chooseSince(sinceValues.front(), services.workingDirectory);
        if (auto *problem = std::get_if<std::string>(&choice)) {
            err << problemLine(*problem);
            return kExitFailure;
        }
        since = std::get<SinceChoice>(std::move(choice));
    }

    ScanRequest request = services.defaultRequest;
    // The first --root drops the default locations entirely; the given folders do not add to them.
    if (parsed.isSet("root")) {
        request.roots.clear();
        for (const std::string &value : roots) {
            const std::string path = absolutePath(value, services.workingDirectory);
            // The last field tells whether a root is optional. A folder named by the user is not.
            request.roots.push_back({path, lastComponent(path), false});
        }
    }
    if (parsed.isSet("no-stay-on-volume")) {
        request.stayOnVolume = false;
    }

    // A steady clock keeps the elapsed time right even when the system time is changed during the
    // check.
    const auto start = std::chrono::steady_clock::now();
    bool progressShown = false;
    // Prints nothing unless err is a terminal, so a redirected error stream gets no control
    // sequences. Each update returns to the start of the line and erases it before writing, and is
    // flushed because no newline ends it.
    const auto onProgress = [&](const ScanProgress &progress) {
        if (!services.errorIsTerminal) {
            return;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        err << "\r\033[K" << progressText(progress, elapsed) << std::flush;
        progressShown = true;
    };
    // Has to run before anything else is printed, or the text would land on the end of the
    // progress line. It writes nothing when no progress was shown.
    const auto clearProgress = [&] {
        if (progressShown) {
            err << "\r\033[K" << std::flush;
        }
    };

    int status = kExitSuccess;
    std::optional<ExplanationReport> report;
    // The outcome is one of three: completed, stopped or failed. The failed branch returns or
    // throws, so report holds a value from there on and can be dereferenced without a test.
    ScanOutcome outcome = services.scan.run(request, onProgress, services.stop);
    if (auto *completed = std::get_if<ScanCompleted>(&outcome)) {
        report = std::move(completed->report);
    } else if (auto *stopped = std::get_if<ScanStopped>(&outcome)) {
        report = std::move(stopped->partialReport);
        status = kExitInterrupted;
    } else {
        // A standard exception is reported; anything else goes on to the caller.
        try {
            // The failure is carried as an exception pointer; rethrowing it is how its type and
            // message are reached.
            std::rethrow_exception(std::get<ScanFailed>(outcome).error);
        } catch (const std::exception &failure) {
            clearProgress();
            err << problemLine(std::string("the check failed: ") + failure.what());
            return kExitFailure;
        }
    }
    // The rest is measured only after a complete check, as the status is tested first. When
    // measureRest answers false the command counts as interrupted, but the report is still saved
    // and printed.
    if (status == kExitSuccess && parsed.isSet("whole-volume")
        && !services.scan.measureRest(*report, onProgress, services.stop)) {
        status = kExitInterrupted;
    }
    clearProgress();
    // The difference is taken before this check joins the history it is compared with.
    const HistoryRecord current = makeHistoryRecord(*report, services.homePath);
    // Absence has two levels. The outer optional is empty without --since, and the output then
    // says nothing of it; an empty inner difference means there was no earlier check, which is
    // told as null in JSON and as a sentence in the text.
    std::optional<ChosenDifference> difference;
    if (since) {
        difference = differenceSince(*since, services.history, current, err);
    }
    // Services may come without a history, hence the null test. A failed save is told on err but
    // leaves the exit status alone, since the report itself is still good.
    if (services.history != nullptr && !parsed.isSet("no-history")) {
        const HistorySaveOutcome saved = services.history->save(current, HistorySettings().recordsKept);
        if (saved.result != HistorySaving::saved) {
            err << problemLine("history: " + saved.message);
        }
    }
    if (parsed.isSet("json")) {
        std::optional<std::string> sinceMember;
        if (difference) {
            sinceMember = difference->difference ? sinceJson(*difference->difference) : std::string("null");
        }
        writeJson(*report, out, sinceMember);
    } else {
        ReportTextOptions options;
        // 0 lifts the limit, so --all lists every item; otherwise each category shows five.
        options.itemsPerCategory = parsed.isSet("all") ? 0 : 5;
        options.smallItemBytes = services.smallItemBytes;
        options.homePath = services.homePath;
        out << reportText(*report, options);
        if (difference) {
            out << (difference->difference ? sinceText(difference->heading, *difference->difference, services.homePath)
                                           : "\n" + difference->heading + "\n  No earlier check to compare with.\n");
        }
    }
    out.flush();
    return status;
}

// Explains each path by itself, without a scan. A path that cannot be examined turns the exit
// status into a failure, but the paths after it are still explained.
int runExplain(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err)
{
    static constexpr std::array<CommandOption, 2> kOptions{{{"json"}, {"profile", true}}};
    const ParsedArguments parsed = parse(arguments, kOptions);
    // The command's own name comes first.
    const std::vector<std::string> paths(parsed.positional().begin() + 1, parsed.positional().end());
    if (paths.empty()) {
        throw UsageError{"explain needs at least one path"};
    }
    const CommandLineServices services = compose(chosenProfile(parsed, profileVariable));

    // Normalised roots do not lie inside one another, so the first root that holds a path is the
    // right one and the search can stop there.
    const std::vector<ScanRoot> roots = ScanRootNormalizer::normalize(services.defaultRequest.roots);
    int status = kExitSuccess;
    for (const std::string &given : paths) {
        const std::string path = absolutePath(given, services.workingDirectory);
        // Stands when no root holds the path: "/srv/data/x" is then explained as lying under
        // "/srv/data".
        std::string rootPath = parentFolder(path);
        for (const auto &root : roots) {
            if (LexicalPath::isAtOrBelow(path, root.path)) {
                rootPath = root.path;
                break;
            }
        }
        // Cleared for each path, so that an error left by an earlier call is not blamed on this
        // one. Zero after a failed inspect means that no system error was set, and the message
        // then speaks of the path's form.
        errno = 0;
        const auto observation = services.inspect(path, rootPath);
        if (!observation) {
            // Copied before anything is written to err, because the stream's own work may change
            // errno.
            const int error = errno;
            err << problemLine(
                "cannot examine " + given + ": " + (error != 0 ? std::strerror(error) : "not an absolute path"));
            status = kExitFailure;
            continue;
        }
        const Classification classification = services.explain.execute(*observation);
        if (parsed.isSet("json")) {
            out << classificationJsonLine(classification, services.profile);
        } else {
            out << classificationText(path, classification, services.profile) << "\n";
        }
    }
    out.flush();
    return status;
}

int runHistory(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err)
{
    static constexpr std::array<CommandOption, 1> kOptions{{{"profile", true}}};
    const ParsedArguments parsed = parse(arguments, kOptions);
    if (parsed.positional().size() > 1) {
        throw UsageError{"history takes no arguments: " + parsed.positional().at(1)};
    }
    const CommandLineServices services = compose(chosenProfile(parsed, profileVariable));
    // Without a history the command prints the same listing as for an empty one and succeeds.
    if (services.history == nullptr) {
        out << historyListText({});
        return kExitSuccess;
    }
    return listHistory(*services.history, out, err);
}

int runDiff(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err)
{
    static constexpr std::array<CommandOption, 1> kOptions{{{"json"}}};
    const ParsedArguments parsed = parse(arguments, kOptions);
    // Three, because the command's name counts as well: "diff", OLD.json and NEW.json.
    if (parsed.positional().size() != 3) {
        throw UsageError{"diff needs two saved reports: OLD.json NEW.json"};
    }
    // No check is run here; the services are composed for the home path that the comparison is
    // given.
    const CommandLineServices services = compose(chosenProfile(parsed, profileVariable));
    return compareSavedReports(
        parsed.positional().at(1), parsed.positional().at(2), parsed.isSet("json"), services.homePath, out, err);
}

} // namespace

// Printed for help, for a call without arguments and after most usage errors. It is plain text
// apart from the kOptions tables, so a change to an option in a command does not show up here by
// itself.
std::string usageText()
{
    return "Usage: lumidor [COMMAND] [OPTIONS]\n"
           "\n"
           "Explains what takes up storage in hidden locations. Read-only: nothing is changed.\n"
           "Without a command, opens the window.\n"
           "\n"
           "Commands:\n"
           "  report [--json] [--all] [--root DIR]... [--no-stay-on-volume] [--profile NAME]\n"
           "         [--whole-volume] [--since last|DATE|FILE] [--no-history]\n"
           "      Runs one check and prints the report. --json prints one JSON document;\n"
           "      --all lists every item (default: the five largest per category);\n"
           "      --root replaces the default locations (repeatable);\n"
           "      --no-stay-on-volume also walks other volumes mounted below a location;\n"
           "      --whole-volume also measures the rest of each disk holding a location\n"
           "      (linux profile), so that its account tells where all its used space lies;\n"
           "      --since adds what changed since the last check, the check kept for DATE\n"
           "      (2024-05-06 or 2024-05-06T07:08, UTC) or a report saved with --json;\n"
           "      --no-history keeps this check out of the history (kept by default).\n"
           "      Ctrl-C stops the check and prints the partial report (exit status 130).\n"
           "  history\n"
           "      Lists the checks kept in the history: time, profile, used and found.\n"
           "  diff [--json] OLD.json NEW.json\n"
           "      Tells what changed between two reports saved with report --json.\n"
           "  explain [--json] [--profile NAME] PATH...\n"
           "      Tells what each path is, without a check.\n"
           "  Both take --profile NAME: the platform to explain, macos or linux (default: the\n"
           "  one this program was built for, or LUMIDOR_PROFILE).\n"
           "\n"
           "Options:\n"
           "  -h, --help     Shows this help.\n"
           "  --version      Shows the version.\n"
           "\n"
           "Environment:\n"
           "  LUMIDOR_PROFILE       The platform to explain, macos or linux (the window too).\n"
           "  LUMIDOR_SYSTEM_ROOT   Explains the system mounted at this folder (a rescue disk,\n"
           "                        an image): its system locations are read below it.\n"
           "  XDG_STATE_HOME        The history is kept in its lumidor/history folder\n"
           "                        (default: ~/.local/state/lumidor/history).\n"
           "\n"
           "Exit status: 0 success, 1 failure, 2 usage error, 130 stopped.\n";
}

// Requests for help and the version are answered before any command starts. The commands get the
// whole argument list, their own name included, and count their positionals accordingly.
// Exceptions other than UsageError pass through to the caller.
int runCommandLine(const std::vector<std::string> &arguments,
    const char *profileVariable,
    const ComposeServices &compose,
    std::ostream &out,
    std::ostream &err)
{
    // Returning here also makes the call to front() below valid.
    if (arguments.empty()) {
        out << usageText();
        return kExitSuccess;
    }
    const std::string &command = arguments.front();
    if (command == "-h" || command == "--help" || command == "help") {
        out << usageText();
        return kExitSuccess;
    }
    // Recognised as the first argument only; after a command name it goes to that command's option
    // parser.
    if (command == "--version" || command == "-v") {
        out << "lumidor " << kVersion << "\n";
        return kExitSuccess;
    }
    try {
        // Looked for ahead of the parsing, so help wins over mistakes elsewhere: "report --bogus
        // --help" prints the usage text and succeeds.
        for (const auto &argument : arguments) {
            if (argument == "--help" || argument == "-h") {
                out << usageText();
                return kExitSuccess;
            }
        }
        if (command == "report") {
            return runReport(arguments, profileVariable, compose, out, err);
        }
        if (command == "explain") {
            return runExplain(arguments, profileVariable, compose, out, err);
        }
        if (command == "history") {
            return runHistory(arguments, profileVariable, compose, out, err);
        }
        if (command == "diff") {
            return runDiff(arguments, profileVariable, compose, out, err);
        }
        // Thrown inside the try block, so an unknown command ends in the handler below like any
        // other usage error.
        throw UsageError{"unknown command: " + command};
    } catch (const UsageError &usage) {
        err << problemLine(usage.message);
        if (usage.withUsage) {
            err << "\n" << usageText();
        }
        return kExitUsage;
    }
}

} // namespace lumidor
