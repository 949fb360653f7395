#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik::testing
{

// Writes binary property lists object by object, so tests can build both sound lists and damaged
// ones (references out of range, shared or circular references, odd widths).
class BinaryListBuilder
{
public:
    // Each returns the new object's index.
    std::size_t ascii(std::string_view text);
    std::size_t utf16(std::u16string_view text);
    std::size_t integer(std::uint8_t value);
    // A dictionary of (key object, value object) pairs. References may name any index, even one
    // added later or none at all.
    std::size_t dictionary(std::vector<std::pair<std::uint64_t, std::uint64_t>> entries);
    // An object of raw bytes, marker included.
    std::size_t raw(std::string bytes);

    struct Layout {
        std::uint8_t offsetWidth = 2;
        std::uint8_t referenceWidth = 2;
    };
    // Header, objects, offset table and trailer naming `top` as the top object.
    [[nodiscard]] std::string build(std::uint64_t top, Layout layout) const;
    [[nodiscard]] std::string build(std::uint64_t top) const { return build(top, Layout{}); }

private:
    struct Object {
        std::string bytes;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
        bool isDictionary = false;
    };
    std::vector<Object> m_objects;
};

// A binary list of one dictionary of text entries: ASCII strings where the text is ASCII,
// UTF-16 strings otherwise (keys and values alike).
std::string binaryDictionary(const std::vector<std::pair<std::string, std::string>> &entries);

// An XML list of one dictionary of text entries, with the usual declaration and document type.
// Texts are written as given (callers escape what needs escaping).
std::string xmlDictionary(const std::vector<std::pair<std::string, std::string>> &entries);

// A binary list written by an independent writer: the top dictionary holds "UDID"
// 6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F, "name" "iPhone 15 Pro — Ünï" (UTF-16), "runtime"
// "com.apple.CoreSimulator.SimRuntime.iOS-17-2", and a number, a boolean, an array and a nested
// dictionary whose "name" key object is shared with the top one.
std::string independentBinaryList();

} // namespace orvik::testing
