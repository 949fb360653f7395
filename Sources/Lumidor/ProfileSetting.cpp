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

ProfileSetting chooseProfile(std::optional<std::string_view> option, const char *environmentValue)
{
    ProfileSetting setting;
    if (option) {
        if (const auto chosen = fromRawValue<Profile>(*option)) {
            setting.profile = *chosen;
        } else {
            setting.problem = unknown("--profile", *option);
        }
        return setting;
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
