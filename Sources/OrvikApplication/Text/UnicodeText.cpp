#include "OrvikApplication/Text/UnicodeText.h"

#include <array>
#include <cstdint>
#include <ranges>

#include <utf8proc.h>

namespace orvik::UnicodeText
{

static_assert(std::ranges::input_range<CodePoints>);

namespace
{

constexpr char32_t kReplacementCharacter = 0xFFFD;

} // namespace

CodePoint detail::firstNonAsciiCodePoint(std::string_view text) noexcept
{
    utf8proc_int32_t value = -1;
    const utf8proc_ssize_t length = utf8proc_iterate(
        reinterpret_cast<const utf8proc_uint8_t *>(text.data()), static_cast<utf8proc_ssize_t>(text.size()), &value);
    if (length <= 0) {
        return {kReplacementCharacter, std::string_view(text.data(), 1), false};
    }
    return {static_cast<char32_t>(value), std::string_view(text.data(), static_cast<std::size_t>(length)), true};
}

std::string lowercased(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    appendLowercased(result, text);
    return result;
}

void appendLowercased(std::string &out, std::string_view text)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Folder names and identifiers are nearly always ASCII: runs of ASCII bytes are mapped in
        // bulk, without decoding.
        std::size_t run = i;
        while (run < size && bytes[run] < 0x80) {
            ++run;
        }
        if (run > i) {
            const std::size_t start = out.size();
            out.resize(start + (run - i));
            char *target = out.data() + start;
            for (std::size_t k = i; k < run; ++k) {
                const std::uint8_t ascii = bytes[k];
                *target++ = static_cast<char>(ascii >= 'A' && ascii <= 'Z' ? ascii + ('a' - 'A') : ascii);
            }
            i = run;
            continue;
        }
        const CodePoint codePoint = detail::firstNonAsciiCodePoint(text.substr(i));
        if (!codePoint.valid) {
            // Not UTF-8 (a name written in another encoding): keep the byte rather than guess.
            out.append(codePoint.bytes);
        } else {
            std::array<utf8proc_uint8_t, 4> encoded{};
            const utf8proc_ssize_t written =
                utf8proc_encode_char(utf8proc_tolower(static_cast<utf8proc_int32_t>(codePoint.value)), encoded.data());
            out.append(reinterpret_cast<const char *>(encoded.data()), static_cast<std::size_t>(written));
        }
        i += codePoint.bytes.size();
    }
}

std::size_t graphemeClusterCount(std::string_view text)
{
    std::size_t count = 0;
    utf8proc_int32_t previous = -1; // -1: the next code point starts a new cluster
    utf8proc_int32_t state = 0;
    for (const CodePoint codePoint : CodePoints(text)) {
        if (!codePoint.valid) {
            // A stray byte stands alone: it neither joins the cluster before it nor the one after.
            ++count;
            previous = -1;
            state = 0;
            continue;
        }
        const auto value = static_cast<utf8proc_int32_t>(codePoint.value);
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, value, &state)) {
            ++count;
        }
        previous = value;
    }
    return count;
}

} // namespace orvik::UnicodeText
