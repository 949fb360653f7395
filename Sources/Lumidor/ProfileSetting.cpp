#include "ProfileSetting.h"

#include "Presentation/PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

namespace
{

std::string unknown(std::string_view origin, std::string_view name)
{
    return std::string(origin) + " \"" + displayText(name) + "\" is not a profile: use " + std::string(kProfileChoices);
}

} // namespace

ProfileSetting chooseProfile(const std::vector<std::string> &arguments, const char *environmentValue)
{
    ProfileSetting setting;
    const bool command = !arguments.empty() && (arguments.front() == "report" || arguments.front() == "explain");
    if (!arguments.empty() && !command) {
        return setting; // help, the version or a usage error: nothing is explained
    }
    if (command) {
        std::optional<std::string_view> given;
        for (std::size_t index = 1; index < arguments.size(); ++index) {
            const std::string_view argument = arguments[index];
            if (argument == "--profile" || argument == "-profile") {
                if (index + 1 == arguments.size()) {
                    setting.problem = "--profile needs a name: use " + std::string(kProfileChoices);
                    return setting;
                }
                given = arguments[++index];
            } else if (argument.starts_with("--profile=")) {
                given = argument.substr(std::string_view("--profile=").size());
            }
        }
        if (given) {
            if (const auto chosen = fromRawValue<Profile>(*given)) {
                setting.profile = *chosen;
            } else {
                setting.problem = unknown("--profile", *given);
            }
            return setting;
        }
    }
    if (environmentValue != nullptr) {
        const std::string_view value(environmentValue);
        if (value.empty()) {
            setting.problem = "LUMIDOR_PROFILE is empty: use " + std::string(kProfileChoices);
        } else if (const auto chosen = fromRawValue<Profile>(value)) {
            setting.profile = *chosen;
        } else {
            setting.problem = unknown("LUMIDOR_PROFILE", value);
        }
    }
    return setting;
}

} // namespace lumidor
