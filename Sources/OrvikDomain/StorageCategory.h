#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "OrvikDomain/Profile.h"
#include "OrvikDomain/RawValue.h"

namespace orvik
{

// The user-facing grouping of the results, in display order.
enum class StorageCategory {
    developerTools,
    deviceBackups,
    creativeData,
    applicationData,
    cloudData,
    messagesAndMail,
    cachesAndLogs,
    virtualMachines,
    systemManaged,
    packagesAndArchives,
    unclassified,
};

inline constexpr std::array kAllStorageCategories{
    StorageCategory::developerTools,
    StorageCategory::deviceBackups,
    StorageCategory::creativeData,
    StorageCategory::applicationData,
    StorageCategory::cloudData,
    StorageCategory::messagesAndMail,
    StorageCategory::cachesAndLogs,
    StorageCategory::virtualMachines,
    StorageCategory::systemManaged,
    StorageCategory::packagesAndArchives,
    StorageCategory::unclassified,
};

constexpr std::string_view toRawValue(StorageCategory category) noexcept
{
    switch (category) {
    case StorageCategory::developerTools:
        return "developerTools";
    case StorageCategory::deviceBackups:
        return "deviceBackups";
    case StorageCategory::creativeData:
        return "creativeData";
    case StorageCategory::applicationData:
        return "applicationData";
    case StorageCategory::cloudData:
        return "cloudData";
    case StorageCategory::messagesAndMail:
        return "messagesAndMail";
    case StorageCategory::cachesAndLogs:
        return "cachesAndLogs";
    case StorageCategory::virtualMachines:
        return "virtualMachines";
    case StorageCategory::systemManaged:
        return "systemManaged";
    case StorageCategory::packagesAndArchives:
        return "packagesAndArchives";
    case StorageCategory::unclassified:
        return "unclassified";
    }
    return {};
}

template<>
struct EnumCases<StorageCategory> {
    static constexpr auto kValues = kAllStorageCategories;
};

// The declaration index, 0 to 10.
constexpr std::size_t sortOrder(StorageCategory category) noexcept
{
    return static_cast<std::size_t>(category);
}

constexpr std::string_view id(StorageCategory category) noexcept
{
    return toRawValue(category);
}

// The category's title and one-line summary as the profile's users read them.
std::string_view title(StorageCategory category, Profile profile) noexcept;
std::string_view symbolName(StorageCategory category) noexcept;
std::string_view summary(StorageCategory category, Profile profile) noexcept;

} // namespace orvik
