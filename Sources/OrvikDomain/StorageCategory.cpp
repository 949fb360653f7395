#include "OrvikDomain/StorageCategory.h"

#include <array>

namespace orvik
{

namespace
{

// The Linux words, where they differ from the macOS ones.
struct Wording {
    StorageCategory category;
    std::string_view text;
};

constexpr std::array<Wording, 3> kLinuxTitles{{
    {StorageCategory::deviceBackups, "Phone & Tablet Backups"},
    {StorageCategory::cloudData, "Cloud Files on This Computer"},
    {StorageCategory::systemManaged, "Files the System Manages"},
}};

constexpr std::array<Wording, 5> kLinuxSummaries{{
    {StorageCategory::developerTools,
        "Files created by developer tools, toolchains, containers, build systems, and package managers."},
    {StorageCategory::deviceBackups, "Local backups and support files for phones and tablets."},
    {StorageCategory::cloudData, "Cloud files and working copies that are also taking space on this computer."},
    {StorageCategory::systemManaged,
        "Packages, kernels, logs, and service data the system and its package manager look after."},
    {StorageCategory::packagesAndArchives,
        "Downloaded packages, Flatpak and Snap installations, disk images, and compressed downloads."},
}};

template<std::size_t N>
std::string_view find(const std::array<Wording, N> &table, StorageCategory category) noexcept
{
    for (const Wording &wording : table) {
        if (wording.category == category) {
            return wording.text;
        }
    }
    return {};
}

std::string_view macTitle(StorageCategory category) noexcept
{
    switch (category) {
    case StorageCategory::developerTools:
        return "Developer Tools";
    case StorageCategory::deviceBackups:
        return "iPhone & iPad Backups";
    case StorageCategory::creativeData:
        return "Creative App Files";
    case StorageCategory::applicationData:
        return "Apps & Their Data";
    case StorageCategory::cloudData:
        return "Cloud Files on This Mac";
    case StorageCategory::messagesAndMail:
        return "Messages & Mail";
    case StorageCategory::cachesAndLogs:
        return "Temporary App Files & Logs";
    case StorageCategory::virtualMachines:
        return "Virtual Computers";
    case StorageCategory::systemManaged:
        return "Files macOS Manages";
    case StorageCategory::packagesAndArchives:
        return "Installers & Archives";
    case StorageCategory::unclassified:
        return "Needs a Closer Look";
    }
    return {};
}

std::string_view macSummary(StorageCategory category) noexcept
{
    switch (category) {
    case StorageCategory::developerTools:
        return "Files created by developer tools, simulators, build systems, and package managers.";
    case StorageCategory::deviceBackups:
        return "Local backups and support files for iPhone and iPad devices.";
    case StorageCategory::creativeData:
        return "Project helpers, previews, media caches, and downloaded content used by creative apps.";
    case StorageCategory::applicationData:
        return "Settings, saved work, downloads, and databases. Changing these folders directly can disrupt an app or "
               "lose data.";
    case StorageCategory::cloudData:
        return "Cloud files and working copies that are also taking space on this Mac.";
    case StorageCategory::messagesAndMail:
        return "Messages, attachments, and local mail data.";
    case StorageCategory::cachesAndLogs:
        return "Files apps can often make again, plus records used when something goes wrong.";
    case StorageCategory::virtualMachines:
        return "Whole virtual computers, including their operating systems and files.";
    case StorageCategory::systemManaged:
        return "Files macOS uses while your Mac is running.";
    case StorageCategory::packagesAndArchives:
        return "App installers, disk images, and compressed downloads.";
    case StorageCategory::unclassified:
        return "Storage the app measured but does not understand well enough to recommend changing.";
    }
    return {};
}

} // namespace

std::string_view symbolName(StorageCategory category) noexcept
{
    switch (category) {
    case StorageCategory::developerTools:
        return "hammer";
    case StorageCategory::deviceBackups:
        return "iphone.and.arrow.forward";
    case StorageCategory::creativeData:
        return "paintpalette";
    case StorageCategory::applicationData:
        return "app.dashed";
    case StorageCategory::cloudData:
        return "cloud";
    case StorageCategory::messagesAndMail:
        return "message";
    case StorageCategory::cachesAndLogs:
        return "clock.arrow.circlepath";
    case StorageCategory::virtualMachines:
        return "rectangle.3.group";
    case StorageCategory::systemManaged:
        return "gearshape.2";
    case StorageCategory::packagesAndArchives:
        return "shippingbox";
    case StorageCategory::unclassified:
        return "questionmark.folder";
    }
    return {};
}

std::string_view title(StorageCategory category, Profile profile) noexcept
{
    if (profile == Profile::linuxOS) {
        if (const std::string_view worded = find(kLinuxTitles, category); !worded.empty()) {
            return worded;
        }
    }
    return macTitle(category);
}

std::string_view summary(StorageCategory category, Profile profile) noexcept
{
    if (profile == Profile::linuxOS) {
        if (const std::string_view worded = find(kLinuxSummaries, category); !worded.empty()) {
            return worded;
        }
    }
    return macSummary(category);
}

} // namespace orvik
