#include "CommandLine.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <QCommandLineParser>
#include <QStringList>

#include "OrvikApplication/ScanRootNormalizer.h"
#include "OrvikDomain/LexicalPath.h"
#include "Presentation/PresentationSupport.h"
#include "Presentation/ReportJson.h"
#include "Presentation/ReportText.h"

namespace lumidor
{

using namespace orvik;

namespace
{

// The project version, as the build states it.
constexpr const char *kVersion = LUMIDOR_VERSION;

struct UsageError {
    std::string message;
};

std::string absolutePath(const std::string &path, const std::string &workingDirectory)
{
    if (path.starts_with('/')) {
        return LexicalPath::normalize(path);
    }
    return LexicalPath::normalize(workingDirectory + "/" + path);
}

std::string lastComponent(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? path : name;
}

std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Arguments are bytes (a path need not be valid UTF-8). They cross the parser as Latin-1, which
// maps every byte to one character and back, so a path comes out exactly as it went in.
QStringList qArguments(const std::vector<std::string> &arguments)
{
    QStringList list{"lumidor"};
    for (const auto &argument : arguments) {
        list << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
    }
    return list;
}

std::string bytesOf(const QString &value)
{
    return value.toLatin1().toStdString();
}

// Parses the options of one command; throws UsageError for anything it does not know.
void parse(QCommandLineParser &parser, const std::vector<std::string> &arguments)
{
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(qArguments(arguments))) {
        throw UsageError{displayText(bytesOf(parser.errorText()))};
    }
}

int runReport(
    const std::vector<std::string> &arguments, const ComposeServices &compose, std::ostream &out, std::ostream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption json("json");
    const QCommandLineOption all("all");
    const QCommandLineOption root("root", "", "DIR");
    const QCommandLineOption noStay("no-stay-on-volume");
    // Applied before the program is put together (ProfileSetting); accepted here.
    const QCommandLineOption profile("profile", "", "NAME");
    parser.addOptions({json, all, root, noStay, profile});
    parse(parser, arguments);
    if (parser.positionalArguments().size() > 1) {
        throw UsageError{"report takes no arguments besides its options: "
            + displayText(bytesOf(parser.positionalArguments().at(1)))};
    }
    if (parser.isSet(root)) {
        for (const QString &value : parser.values(root)) {
            if (value.isEmpty()) {
                throw UsageError{"--root needs a folder"};
            }
        }
    }
    const CommandLineServices services = compose();

    ScanRequest request = services.defaultRequest;
    if (parser.isSet(root)) {
        request.roots.clear();
        for (const QString &value : parser.values(root)) {
            const std::string path = absolutePath(bytesOf(value), services.workingDirectory);
            request.roots.push_back({path, lastComponent(path), false});
        }
    }
    if (parser.isSet(noStay)) {
        request.stayOnVolume = false;
    }

    const auto start = std::chrono::steady_clock::now();
    bool progressShown = false;
    const auto onProgress = [&](const ScanProgress &progress) {
        if (!services.errorIsTerminal) {
            return;
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        err << "\r\033[K" << progressText(progress, elapsed) << std::flush;
        progressShown = true;
    };
    const auto clearProgress = [&] {
        if (progressShown) {
            err << "\r\033[K" << std::flush;
        }
    };

    int status = kExitSuccess;
    std::optional<ExplanationReport> report;
    ScanOutcome outcome = services.scan.run(request, onProgress, services.stop);
    if (auto *completed = std::get_if<ScanCompleted>(&outcome)) {
        report = std::move(completed->report);
    } else if (auto *stopped = std::get_if<ScanStopped>(&outcome)) {
        report = std::move(stopped->partialReport);
        status = kExitInterrupted;
    } else {
        // A standard exception is reported; anything else goes on to the caller.
        try {
            std::rethrow_exception(std::get<ScanFailed>(outcome).error);
        } catch (const std::exception &failure) {
            clearProgress();
            err << "lumidor: the check failed: " << failure.what() << "\n";
            return kExitFailure;
        }
    }
    clearProgress();
    if (parser.isSet(json)) {
        writeJson(*report, out);
    } else {
        ReportTextOptions options;
        options.itemsPerCategory = parser.isSet(all) ? 0 : 5;
        options.homePath = services.homePath;
        out << reportText(*report, options);
    }
    out.flush();
    return status;
}

int runExplain(
    const std::vector<std::string> &arguments, const ComposeServices &compose, std::ostream &out, std::ostream &err)
{
    QCommandLineParser parser;
    const QCommandLineOption json("json");
    const QCommandLineOption profile("profile", "", "NAME");
    parser.addOptions({json, profile});
    parse(parser, arguments);
    QStringList paths = parser.positionalArguments();
    paths.removeFirst(); // the command's own name
    if (paths.isEmpty()) {
        throw UsageError{"explain needs at least one path"};
    }
    const CommandLineServices services = compose();

    const std::vector<ScanRoot> roots = ScanRootNormalizer::normalize(services.defaultRequest.roots);
    int status = kExitSuccess;
    for (const QString &value : paths) {
        const std::string given = bytesOf(value);
        const std::string path = absolutePath(given, services.workingDirectory);
        std::string rootPath = parentFolder(path);
        for (const auto &root : roots) {
            if (LexicalPath::isAtOrBelow(path, root.path)) {
                rootPath = root.path;
                break;
            }
        }
        errno = 0;
        const auto observation = services.inspect(path, rootPath);
        if (!observation) {
            const int error = errno;
            err << "lumidor: cannot examine " << displayText(given) << ": "
                << (error != 0 ? std::strerror(error) : "not an absolute path") << "\n";
            status = kExitFailure;
            continue;
        }
        const Classification classification = services.explain.execute(*observation);
        if (parser.isSet(json)) {
            QJsonObject object = toJson(classification);
            object.insert("profile", QString::fromLatin1(toRawValue(services.profile)));
            out << jsonLine(object);
        } else {
            out << classificationText(path, classification, services.profile) << "\n";
        }
    }
    out.flush();
    return status;
}

} // namespace

std::string usageText()
{
    return "Usage: lumidor [COMMAND] [OPTIONS]\n"
           "\n"
           "Explains what takes up storage in hidden locations. Read-only: nothing is changed.\n"
           "Without a command, opens the window.\n"
           "\n"
           "Commands:\n"
           "  report [--json] [--all] [--root DIR]... [--no-stay-on-volume] [--profile NAME]\n"
           "      Runs one check and prints the report. --json prints one JSON document;\n"
           "      --all lists every item (default: the five largest per category);\n"
           "      --root replaces the default locations (repeatable);\n"
           "      --no-stay-on-volume also walks other volumes mounted below a location.\n"
           "      Ctrl-C stops the check and prints the partial report (exit status 130).\n"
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
           "\n"
           "Exit status: 0 success, 1 failure, 2 usage error, 130 stopped.\n";
}

int runCommandLine(
    const std::vector<std::string> &arguments, const ComposeServices &compose, std::ostream &out, std::ostream &err)
{
    if (arguments.empty()) {
        out << usageText();
        return kExitSuccess;
    }
    const std::string &command = arguments.front();
    if (command == "-h" || command == "--help" || command == "help") {
        out << usageText();
        return kExitSuccess;
    }
    if (command == "--version" || command == "-v") {
        out << "lumidor " << kVersion << "\n";
        return kExitSuccess;
    }
    try {
        for (const auto &argument : arguments) {
            if (argument == "--help" || argument == "-h") {
                out << usageText();
                return kExitSuccess;
            }
        }
        if (command == "report") {
            return runReport(arguments, compose, out, err);
        }
        if (command == "explain") {
            return runExplain(arguments, compose, out, err);
        }
        throw UsageError{"unknown command: " + displayText(command)};
    } catch (const UsageError &usage) {
        err << "lumidor: " << usage.message << "\n\n" << usageText();
        return kExitUsage;
    }
}

} // namespace lumidor
