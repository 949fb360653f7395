#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumidor
{

// One option of a command: `--name` or `-name`, followed by its value (the next argument, or
// after "=") when it takes one.
struct CommandOption {
    std::string_view name;
    bool takesValue = false;
};

// The options and other arguments of one command, as given.
class ParsedArguments
{
public:
    [[nodiscard]] bool isSet(std::string_view name) const { return m_values.contains(name); }
    // Every value given to `name`, in order (none for an option without values).
    [[nodiscard]] std::vector<std::string> values(std::string_view name) const;
    // The arguments that are not options, the command's own name first.
    [[nodiscard]] const std::vector<std::string> &positional() const noexcept { return m_positional; }

private:
    friend std::variant<ParsedArguments, std::string> parseArguments(
        const std::vector<std::string> &arguments, std::span<const CommandOption> options);

    std::map<std::string, std::vector<std::string>, std::less<>> m_values;
    std::vector<std::string> m_positional;
};

// Parses a command's arguments (its name first) the way the command line always has:
// options are recognised wherever they stand, also after other arguments, with two dashes or one
// ("-json" is "--json"); "--" ends the options; "-" alone is an ordinary argument. Arguments are
// bytes and come out exactly as given. On failure the result is the message, in the words used
// since the first version: "Unknown option 'x'.", "Unknown options: x, y.", "Missing value after
// '--root'.", "Unexpected value after '--json'."; a value error found later replaces an earlier
// one and is told before unknown options.
[[nodiscard]] std::variant<ParsedArguments, std::string> parseArguments(
    const std::vector<std::string> &arguments, std::span<const CommandOption> options);

} // namespace lumidor
