/*
 * Turns the kernel's mount and swap tables into entries, one line at a time: a line is cut into
 * columns at blanks, numbers are read strictly and paths are unescaped last. Unescaping any
 * earlier would let a space in a path split its column in two. The columns are views into the
 * caller's text, so whatever an entry keeps is copied or converted.
 */
#include "OrvikInfrastructure/Linux/MountTable.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include <sys/sysmacros.h>

namespace orvik::linux_proc
{

namespace
{

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        out.push_back(line.substr(start, end - start));
        at = end;
    }
    return out;
}

// The whole text must be a number that fits T: "12a", an empty text and an overflowing value all
// give nothing.
template<typename T>
std::optional<T> number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

template<typename Each>
void forEachLine(std::string_view text, Each each)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        each(text.substr(0, end));
        // Both limits serve a last line without a line break: for "ab", end is 2 and 2 characters
        // are removed, not 3.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

} // namespace

std::string unescapedPath(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            // A first digit of at most 3 keeps the value within one byte, \377 being 255. For \040
            // the sum is 0 + 4 * 8 + 0 = 32, a space.
            if (digits.find_first_not_of("01234567") == std::string_view::npos && digits[0] <= '3') {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<MountEntry> parseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    forEachLine(text, [&](std::string_view line) {
        const std::vector<std::string_view> parts = fields(line);
        // Six columns come before the optional ones, whose number varies, so the search for "-"
        // starts at index 6. In "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" it stops at 7, with
        // the type at 8 and the source at 9.
        std::size_t separator = 6;
        while (separator < parts.size() && parts[separator] != "-") {
            ++separator;
        }
        // This also catches a line without "-", and guarantees that the fixed columns read below
        // exist.
        if (separator + 2 >= parts.size()) {
            return;
        }
        const auto id = number<int>(parts[0]);
        const auto parent = number<int>(parts[1]);
        const std::size_t colon = parts[2].find(':');
        if (!id || !parent || colon == std::string_view::npos) {
            return;
        }
        const auto major = number<unsigned>(parts[2].substr(0, colon));
        const auto minor = number<unsigned>(parts[2].substr(colon + 1));
        if (!major || !minor) {
            return;
        }
        MountEntry entry;
        entry.id = *id;
        entry.parentId = *parent;
        entry.device = static_cast<std::uint64_t>(makedev(*major, *minor));
        entry.root = unescapedPath(parts[3]);
        entry.mountPoint = unescapedPath(parts[4]);
        entry.fileSystemType = std::string(parts[separator + 1]);
        entry.source = unescapedPath(parts[separator + 2]);
        mounts.push_back(std::move(entry));
    });
    return mounts;
}

std::vector<SwapArea> parseSwaps(std::string_view text)
{
    std::vector<SwapArea> areas;
    bool heading = true;
    forEachLine(text, [&](std::string_view line) {
        if (heading) {
            heading = false;
            return;
        }
        const std::vector<std::string_view> parts = fields(line);
        if (parts.size() < 3) {
            return;
        }
        const auto kibibytes = number<std::int64_t>(parts[2]);
        if (!kibibytes || *kibibytes < 0) {
            return;
        }
        // A line starting "/swap\040a file 2048" gives the name "/swap a", true for a file, and
        // 2097152 bytes.
        areas.push_back({unescapedPath(parts[0]), parts[1] == "file", *kibibytes * 1024});
    });
    return areas;
}

} // namespace orvik::linux_proc
