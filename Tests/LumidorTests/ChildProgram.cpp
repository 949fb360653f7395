/*
 * Runs a program as a separate process for the tests and checks the JSON report it prints.
 * Constructing a Child starts the process, with its output going to files, or its errors to a
 * pseudo-terminal that a thread reads meanwhile. wait() then reaps the process and gathers status
 * and texts, and lumidor() does both steps in one call. The text can go through parseDocument() to
 * expectConsistent(), which adds up the report's byte counts.
 */
#include "ChildProgram.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <termios.h>

// POSIX leaves it to the program to declare this variable.
extern char **environ;

namespace lumidor::testing
{

namespace
{

// The parent's environment with `changes` applied (a later change of a name wins), as NAME=value
// strings.
std::vector<std::string> environmentWith(const EnvironmentChanges &changes)
{
    // A name without a value means that the variable is removed. Setting A to 1 and then giving A
    // no value leaves A out.
    std::map<std::string, std::optional<std::string>> changed;
    for (const auto &[name, value] : changes) {
        changed[name] = value;
    }
    std::vector<std::string> entries;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // The name ends at the first '=', since a value may contain more of them. Changed names
        // are skipped here, whether they are replaced below or removed.
        if (!changed.contains(text.substr(0, text.find('=')))) {
            entries.push_back(text);
        }
    }
    for (const auto &[name, value] : changed) {
        if (value) {
            entries.push_back(name + "=" + *value);
        }
    }
    return entries;
}

} // namespace

Child::Child(const std::vector<std::string> &arguments,
    const EnvironmentChanges &environment,
    std::string program,
    ErrorStream error)
    : m_outPath(m_files.path("out"))
    , m_errPath(m_files.path("err"))
{
    if (program.empty()) {
        program = LUMIDOR_EXECUTABLE;
    }
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> copies = arguments;
    // These pointers lead into program and copies, so neither string may change or go away before
    // execve.
    std::vector<char *> argv{program.data()};
    for (auto &argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The child keeps its history of checks in a folder of its own (a test that compares checks
    // names a shared one): never in the real home, and never inside a tree a later check reads.
    EnvironmentChanges changes{{"XDG_STATE_HOME", m_files.path("state")}};
    // Appended after the default, so a test's own XDG_STATE_HOME wins.
    changes.insert(changes.end(), environment.begin(), environment.end());
    std::vector<std::string> variables = environmentWith(changes);
    std::vector<char *> envp;
    for (auto &variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    int terminal = -1; // the side the child writes to
    if (error == ErrorStream::terminal) {
        // O_NOCTTY keeps the terminal from becoming the controlling one, and O_CLOEXEC keeps this
        // side from staying open in the started program. grantpt and unlockpt must come before the
        // other side is opened.
        m_terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(m_terminal, 0) << "no pseudo-terminal";
        if (m_terminal >= 0 && ::grantpt(m_terminal) == 0 && ::unlockpt(m_terminal) == 0) {
            terminal = ::open(::ptsname(m_terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
        EXPECT_GE(terminal, 0) << "no pseudo-terminal";
        struct termios mode {
        };
        // Raw mode passes the bytes through unchanged; otherwise the terminal could turn "\n" into
        // "\r\n" and the compared text would differ.
        if (terminal >= 0 && ::tcgetattr(terminal, &mode) == 0) {
            ::cfmakeraw(&mode);
            ::tcsetattr(terminal, TCSANOW, &mode);
        }
    }

    // The child has only the forking thread, and a lock held by another one, such as the
    // allocator's, would stay locked. Up to execve it therefore makes only async-signal-safe
    // calls. If execve fails it exits with 127, as a shell does for a command not found.
    m_pid = ::fork();
    if (m_pid == 0) {
        const int out = ::open(m_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = terminal >= 0 ? terminal : ::open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent has to give up its own copy of the child's side, or the reader would never see
    // the end.
    if (terminal >= 0) {
        ::close(terminal);
        // Read as the child writes; the read fails once the child's side is closed and drained.
        m_terminalReader = std::thread([this] {
            std::array<char, 4096> buffer{};
            ssize_t got = 0;
            // An interrupted read is tried again; end of file or another error ends the loop.
            while ((got = ::read(m_terminal, buffer.data(), buffer.size())) > 0 || (got < 0 && errno == EINTR)) {
                if (got > 0) {
                    m_terminalText.append(buffer.data(), static_cast<std::size_t>(got));
                }
            }
        });
    }
}

Child::~Child()
{
    // Joined before the descriptor is closed, because the thread reads from it; destroying a
    // joinable std::thread would end the test program. After wait() there is nothing left to join.
    if (m_terminalReader.joinable()) {
        m_terminalReader.join();
    }
    if (m_terminal >= 0) {
        ::close(m_terminal);
    }
}

ChildResult Child::wait()
{
    int raw = 0;
    ::waitpid(m_pid, &raw, 0);
    ChildResult run;
    // A signal is told apart as in a shell: exit code 3 gives 3, being killed by signal 9 gives
    // 137.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::ifstream out(m_outPath);
    std::ifstream err(m_errPath);
    std::stringstream outText;
    std::stringstream errText;
    outText << out.rdbuf();
    errText << err.rdbuf();
    run.out = outText.str();
    run.err = errText.str();
    // The reader fills m_terminalText, so it may be read only after the join. In this mode no
    // error file was written, and the terminal's text takes its place.
    if (m_terminalReader.joinable()) {
        m_terminalReader.join();
        run.err = m_terminalText;
    }
    return run;
}

ChildResult lumidor(const std::vector<std::string> &arguments, const EnvironmentChanges &environment)
{
    return Child(arguments, environment).wait();
}

QJsonObject parseDocument(const std::string &text)
{
    // EXPECT lets the function go on, so text that does not parse is printed with the failure and
    // yields an empty object.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    EXPECT_TRUE(document.isObject());
    return document.object();
}

qint64 integer(const QJsonValue &value)
{
    EXPECT_TRUE(value.isDouble()) << "not a number";
    // toInteger() keeps 64-bit values exact where a double would round above 2^53; a value that is
    // no number gives 0 after the failure.
    return value.toInteger();
}

// Byte counts must agree at each level: items of 100 and 10 need a category of 110, and the
// categories together must give the scan's total, as must the explained, generic and unclassified
// bytes.
void expectConsistent(const QJsonObject &report)
{
    const qint64 total = integer(report["scan"].toObject()["measuredBytes"]);
    EXPECT_EQ(
        integer(report["explainedBytes"]) + integer(report["genericBytes"]) + integer(report["unclassifiedBytes"]),
        total);
    qint64 categories = 0;
    for (const auto &categoryValue : report["categories"].toArray()) {
        const QJsonObject category = categoryValue.toObject();
        qint64 items = 0;
        for (const auto &item : category["items"].toArray()) {
            items += integer(item.toObject()["measuredBytes"]);
            // An item must also name the category it is listed under.
            EXPECT_EQ(item.toObject()["classification"].toObject()["category"], category["category"]);
        }
        EXPECT_EQ(items, integer(category["measuredBytes"]));
        categories += integer(category["measuredBytes"]);
    }
    EXPECT_EQ(categories, total);
}

} // namespace lumidor::testing
