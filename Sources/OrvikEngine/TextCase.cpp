/*
 * Lower-cases UTF-8 text one code point at a time, with a bulk path for ASCII. lowercased builds a
 * new string through appendLowercased, which adds to what its target already holds.
 */
#include "OrvikEngine/TextCase.h"

#include <array>
#include <cstdint>

#include <utf8proc.h>

namespace orvik::TextCase
{

std::string lowercased(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    appendLowercased(result, text);
    return result;
}

// The text must not be a view into out, since growing out can move its buffer while bytes are
// still being read.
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
            // Taken only after the resize, which may reallocate.
            char *target = out.data() + start;
            for (std::size_t k = i; k < run; ++k) {
                const std::uint8_t ascii = bytes[k];
                *target++ = static_cast<char>(ascii >= 'A' && ascii <= 'Z' ? ascii + ('a' - 'A') : ascii);
            }
            i = run;
            continue;
        }
        const std::uint8_t byte = bytes[i];
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length =
            utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(size - i), &codePoint);
        if (length <= 0) {
            // Not UTF-8 (a name written in another encoding): keep the byte rather than guess.
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        // Four bytes are enough for any code point in UTF-8.
        std::array<utf8proc_uint8_t, 4> encoded{};
        const utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_tolower(codePoint), encoded.data());
        out.append(reinterpret_cast<const char *>(encoded.data()), static_cast<std::size_t>(written));
        // Advances by the bytes read, not written, as the two can differ: the Kelvin sign takes
        // three bytes and its lower-case k one.
        i += static_cast<std::size_t>(length);
    }
}

} // namespace orvik::TextCase
