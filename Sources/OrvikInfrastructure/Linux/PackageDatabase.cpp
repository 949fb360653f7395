/*
 * Reads the status text line by line, holding the state and size of the current paragraph until a
 * blank line ends it. Only then are they judged together and reset, so the two fields may come in
 * either order.
 */
#include "OrvikInfrastructure/Linux/PackageDatabase.h"

#include <charconv>

namespace orvik::linux_dpkg
{

namespace
{

std::string_view fieldValue(std::string_view line, std::string_view name)
{
    // The colon must follow at once, so a longer field name that merely begins with `name` does
    // not match. No match and an empty value both give an empty view.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') {
        return {};
    }
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) {
        value.remove_suffix(1);
    }
    return value;
}

} // namespace

std::optional<std::int64_t> installedBytes(std::string_view statusText)
{
    std::int64_t totalKiB = 0;
    bool any = false;
    // The fields of the paragraph being read.
    bool installed = false;
    std::int64_t sizeKiB = -1; // none given
    const auto endParagraph = [&] {
        if (installed && sizeKiB >= 0) {
            totalKiB += sizeKiB;
            any = true;
        }
        installed = false;
        sizeKiB = -1;
    };
    while (!statusText.empty()) {
        const std::size_t end = statusText.find('\n');
        std::string_view line = statusText.substr(0, end);
        statusText = end == std::string_view::npos ? std::string_view() : statusText.substr(end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            endParagraph();
            continue;
        }
        if (const std::string_view status = fieldValue(line, "Status"); !status.empty()) {
            // The leading space matters: "install ok installed" passes, while "install ok
            // not-installed" does not.
            installed = status.ends_with(" installed");
        } else if (const std::string_view size = fieldValue(line, "Installed-Size"); !size.empty()) {
            std::int64_t value = 0;
            const auto [rest, error] = std::from_chars(size.data(), size.data() + size.size(), value);
            if (error == std::errc() && rest == size.data() + size.size() && value >= 0) {
                sizeKiB = value;
            }
        }
    }
    // The last paragraph may end with the text instead of a blank line; after a blank line this
    // call adds nothing.
    endParagraph();
    if (!any) {
        return std::nullopt;
    }
    return totalKiB * 1024;
}

} // namespace orvik::linux_dpkg
