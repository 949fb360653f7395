#include "CommandLineOptions.h"

#include <array>
#include <string>
#include <vector>

#include <QCommandLineParser>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumidor
{
namespace
{

constexpr std::array<CommandOption, 4> kOptions{{{"json"}, {"all"}, {"root", true}, {"profile", true}}};

// The outcome as text, to compare whole: the error, or each option's values and the arguments.
std::string outcome(const std::vector<std::string> &arguments)
{
    const auto parsed = parseArguments(arguments, kOptions);
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        return "error: " + *error;
    }
    const auto &result = std::get<ParsedArguments>(parsed);
    std::string text;
    for (const auto &option : kOptions) {
        if (result.isSet(option.name)) {
            text += std::string(option.name) + "=";
            for (const auto &value : result.values(option.name)) {
                text += "[" + value + "]";
            }
            text += " ";
        }
    }
    text += "|";
    for (const auto &argument : result.positional()) {
        text += " [" + argument + "]";
    }
    return text;
}

// The same arguments through Qt's parser, set up as the command line set it up before: options
// after other arguments, single-dash words as long options, bytes carried as Latin-1.
std::string qtOutcome(const std::vector<std::string> &arguments)
{
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const auto &option : kOptions) {
        const QString name = QString::fromLatin1(option.name.data(), static_cast<qsizetype>(option.name.size()));
        parser.addOption(option.takesValue ? QCommandLineOption(name, "", "VALUE") : QCommandLineOption(name));
    }
    QStringList list{"lumidor"};
    for (const auto &argument : arguments) {
        list << QString::fromLatin1(argument.data(), static_cast<qsizetype>(argument.size()));
    }
    if (!parser.parse(list)) {
        return "error: " + parser.errorText().toLatin1().toStdString();
    }
    std::string text;
    for (const auto &option : kOptions) {
        const QString name = QString::fromLatin1(option.name.data(), static_cast<qsizetype>(option.name.size()));
        if (parser.isSet(name)) {
            text += std::string(option.name) + "=";
            for (const auto &value : parser.values(name)) {
                text += "[" + value.toLatin1().toStdString() + "]";
            }
            text += " ";
        }
    }
    text += "|";
    for (const auto &argument : parser.positionalArguments()) {
        text += " [" + argument.toLatin1().toStdString() + "]";
    }
    return text;
}

TEST(CommandLineOptionsTest, OptionsValuesAndMessages)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"report", "--json", "--root", "a", "-root=b", "--root="}, "json= root=[a][b][] | [report]"},
        {{"explain", "x", "-json", "--", "--all", "-"}, "json= | [explain] [x] [--all] [-]"},
        {{"report", "--root", "--json"}, "root=[--json] | [report]"},
        {{"report", "--bogus"}, "error: Unknown option 'bogus'."},
        {{"report", "-x", "--y=1", "---json"}, "error: Unknown options: x, y, -json."},
        {{"report", "--root"}, "error: Missing value after '--root'."},
        {{"report", "--json=1", "--bogus"}, "error: Unexpected value after '--json'."},
        {{"report", "-all=no", "-root"}, "error: Missing value after '-root'."},
        {{"report", "--b\xff"}, "error: Unknown option 'b\xff'."},
        {{"report", "--root", "caf\xe9"}, "root=[caf\xe9] | [report]"},
        {{"report", "-profile=macos", "--profile", "linux", "-profile", "x"}, "profile=[macos][linux][x] | [report]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(outcome(c.arguments), c.expected);
        EXPECT_EQ(outcome(c.arguments), qtOutcome(c.arguments));
    }
}

// Every sequence of up to four arguments from a set of awkward ones is parsed as Qt's parser
// parsed it: the same options, values, other arguments and message.
TEST(CommandLineOptionsTest, EverySequenceOfAwkwardArgumentsMatchesQt)
{
    const std::vector<std::string> pool{"report",
        "x",
        "",
        "-",
        "--",
        "---json",
        "--json",
        "-json",
        "--json=",
        "--all",
        "--root",
        "-root",
        "--root=a=b",
        "--bogus",
        "-b",
        "--=v",
        "-=",
        "--JSON",
        "--profile=linux"};
    std::vector<std::vector<std::string>> sequences{{}};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::vector<std::string>> longer;
        for (const auto &sequence : sequences) {
            if (static_cast<int>(sequence.size()) != length - 1) {
                continue;
            }
            for (const auto &argument : pool) {
                auto next = sequence;
                next.push_back(argument);
                ASSERT_EQ(outcome(next), qtOutcome(next)) << ::testing::PrintToString(next);
                longer.push_back(std::move(next));
            }
        }
        sequences.insert(sequences.end(), longer.begin(), longer.end());
    }
}

} // namespace
} // namespace lumidor
