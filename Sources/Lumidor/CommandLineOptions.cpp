#include "CommandLineOptions.h"

#include <algorithm>

namespace lumidor
{

std::vector<std::string> ParsedArguments::values(std::string_view name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::vector<std::string>() : found->second;
}

std::variant<ParsedArguments, std::string> parseArguments(
    const std::vector<std::string> &arguments, std::span<const CommandOption> options)
{
    ParsedArguments parsed;
    std::string valueError;
    std::vector<std::string> unknown;
    bool onlyPositional = false;

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string &argument = arguments[index];
        const bool doubleDash = argument.starts_with("--");
        if (onlyPositional || !argument.starts_with('-') || argument == "-") {
            parsed.m_positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyPositional = true;
            continue;
        }
        // The name runs from after the dashes to the first "=".
        const std::string_view body = std::string_view(argument).substr(doubleDash ? 2 : 1);
        const auto assign = body.find('=');
        const std::string_view name = body.substr(0, assign);
        const auto known = std::find_if(options.begin(), options.end(), [&](const CommandOption &option) {
            return option.name == name;
        });
        if (known == options.end()) {
            unknown.emplace_back(name);
            continue;
        }
        std::vector<std::string> &values = parsed.m_values[std::string(name)];
        if (known->takesValue) {
            if (assign != std::string_view::npos) {
                values.emplace_back(body.substr(assign + 1));
            } else if (index + 1 < arguments.size()) {
                values.push_back(arguments[++index]);
            } else {
                valueError = "Missing value after '" + argument + "'.";
            }
        } else if (assign != std::string_view::npos) {
            valueError = "Unexpected value after '" + argument.substr(0, argument.find('=')) + "'.";
        }
    }

    if (!valueError.empty()) {
        return valueError;
    }
    if (unknown.size() == 1) {
        return "Unknown option '" + unknown.front() + "'.";
    }
    if (unknown.size() > 1) {
        std::string names = unknown.front();
        for (std::size_t index = 1; index < unknown.size(); ++index) {
            names += ", " + unknown[index];
        }
        return "Unknown options: " + names + ".";
    }
    return parsed;
}

} // namespace lumidor
