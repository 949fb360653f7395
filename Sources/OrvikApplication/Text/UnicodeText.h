#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// Unicode text helpers for UTF-8 byte strings (file names, bundle identifiers, property list
// values). They never fail: bytes that are not valid UTF-8 are reported, not thrown at, and each
// caller decides what they mean. Pure; safe from any thread.
namespace orvik::UnicodeText
{

// One decoding step over UTF-8 text.
struct CodePoint {
    // The code point; U+FFFD when `valid` is false.
    char32_t value = 0;
    // The bytes it was decoded from: the whole sequence, or the one byte that does not begin a
    // valid sequence.
    std::string_view bytes;
    // False for a byte that does not begin a well-formed UTF-8 sequence: a stray continuation
    // byte, a lead byte whose sequence is cut short or broken, an overlong form, an encoded
    // surrogate (U+D800 to U+DFFF), or a value above U+10FFFF. Noncharacters are valid.
    bool valid = false;
};

namespace detail
{
// firstCodePoint() for text that begins with a byte outside ASCII.
CodePoint firstNonAsciiCodePoint(std::string_view text) noexcept;
} // namespace detail

// The code point at the start of `text`, which must not be empty. A byte that does not begin a
// valid sequence comes back alone (one byte, not valid): decoding goes on with the byte after it,
// so "\xC3a" is the invalid byte 0xC3 followed by "a".
inline CodePoint firstCodePoint(std::string_view text) noexcept
{
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
        return {lead, std::string_view(text.data(), 1), true};
    }
    return detail::firstNonAsciiCodePoint(text);
}

// The code points of UTF-8 text, front to back, as firstCodePoint() decodes them one after the
// other; the `bytes` of the steps tile the text exactly. Views the text, which must outlive it.
//     for (const UnicodeText::CodePoint c : UnicodeText::CodePoints(text)) { ... }
class CodePoints
{
public:
    class Iterator
    {
    public:
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = CodePoint;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::string_view rest) noexcept
            : m_rest(rest)
        {
            if (!m_rest.empty()) {
                m_current = firstCodePoint(m_rest);
            }
        }

        const CodePoint &operator*() const noexcept { return m_current; }
        const CodePoint *operator->() const noexcept { return &m_current; }

        Iterator &operator++() noexcept
        {
            m_rest.remove_prefix(m_current.bytes.size());
            if (!m_rest.empty()) {
                m_current = firstCodePoint(m_rest);
            }
            return *this;
        }
        void operator++(int) noexcept { ++*this; }

        friend bool operator==(const Iterator &iterator, std::default_sentinel_t) noexcept
        {
            return iterator.m_rest.empty();
        }

    private:
        std::string_view m_rest;
        CodePoint m_current;
    };

    explicit CodePoints(std::string_view text) noexcept
        : m_text(text)
    {
    }

    [[nodiscard]] Iterator begin() const noexcept { return Iterator(m_text); }
    [[nodiscard]] std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::string_view m_text;
};

// Unicode simple lower-casing of UTF-8 text, code point by code point (so "ÉCLAIR" becomes
// "éclair"); ASCII letters map to ASCII. Bytes that are not part of valid UTF-8 are kept as they
// are, so text in another encoding passes through unchanged.
[[nodiscard]] std::string lowercased(std::string_view text);

// The same, appended to `out` (no allocation beyond what `out` needs to grow).
void appendLowercased(std::string &out, std::string_view text);

// Number of user-perceived characters (extended grapheme clusters) of UTF-8 text. Each byte that
// is not part of a valid UTF-8 sequence counts as one character of its own and joins neither the
// cluster before it nor the one after.
[[nodiscard]] std::size_t graphemeClusterCount(std::string_view text);

} // namespace orvik::UnicodeText
