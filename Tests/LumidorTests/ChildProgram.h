#pragma once

#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <QJsonObject>
#include <QJsonValue>

#include "TempTree.h"

namespace lumidor::testing
{

struct ChildResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Changes to the environment a child starts with: a name with a value sets it, a name without
// one removes it.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Where a child's stderr goes: a file, or a terminal (a pseudo-terminal in raw mode, so that the
// bytes arrive exactly as written), for what a program writes only to a terminal.
enum class ErrorStream { file, terminal };

// A program run as users run it, in a child process. Output goes to files so a large report never
// blocks the child on a full pipe; a terminal on stderr is read as the child writes.
class Child
{
public:
    // Runs `program` (the lumidor executable when empty) with `arguments`, XDG_STATE_HOME set to a
    // temporary folder unless `environment` sets it.
    explicit Child(const std::vector<std::string> &arguments,
        const EnvironmentChanges &environment = {},
        std::string program = {},
        ErrorStream error = ErrorStream::file);
    ~Child();
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }

    ChildResult wait();

private:
    orvik::testing::TempTree m_files;
    std::string m_outPath;
    std::string m_errPath;
    pid_t m_pid = -1;
    int m_terminal = -1; // the terminal's controlling side, when stderr is a terminal
    std::string m_terminalText;
    std::thread m_terminalReader;
};

ChildResult lumidor(const std::vector<std::string> &arguments, const EnvironmentChanges &environment = {});

QJsonObject parseDocument(const std::string &text);
qint64 integer(const QJsonValue &value);

// The report's sums agree: levels and categories add up to the total, items to their category.
void expectConsistent(const QJsonObject &report);

} // namespace lumidor::testing
