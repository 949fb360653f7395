#include "PropertyListFixtures.h"

#include <algorithm>

#include "OrvikApplication/Text/UnicodeText.h"

namespace orvik::testing
{

namespace
{

void appendUnsigned(std::string &out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = width; i > 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * (i - 1))) & 0xFF));
    }
}

// A marker with its count: in the low nibble, or 0xF followed by an integer object.
std::string marker(unsigned type, std::size_t count)
{
    std::string out;
    if (count < 15) {
        out.push_back(static_cast<char>((type << 4) | count));
    } else {
        out.push_back(static_cast<char>((type << 4) | 0xF));
        out.push_back(static_cast<char>(0x13));
        appendUnsigned(out, count, 8);
    }
    return out;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    });
}

// `utf8` must be valid UTF-8.
std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    for (const UnicodeText::CodePoint decoded : UnicodeText::CodePoints(utf8)) {
        char32_t codePoint = decoded.value;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return out;
}

} // namespace

std::size_t BinaryListBuilder::ascii(std::string_view text)
{
    return raw(marker(0x5, text.size()) + std::string(text));
}

std::size_t BinaryListBuilder::utf16(std::u16string_view text)
{
    std::string bytes = marker(0x6, text.size());
    for (const char16_t unit : text) {
        appendUnsigned(bytes, unit, 2);
    }
    return raw(std::move(bytes));
}

std::size_t BinaryListBuilder::integer(std::uint8_t value)
{
    std::string bytes(1, static_cast<char>(0x10));
    bytes.push_back(static_cast<char>(value));
    return raw(std::move(bytes));
}

std::size_t BinaryListBuilder::dictionary(std::vector<std::pair<std::uint64_t, std::uint64_t>> entries)
{
    Object object;
    object.isDictionary = true;
    object.entries = std::move(entries);
    m_objects.push_back(std::move(object));
    return m_objects.size() - 1;
}

std::size_t BinaryListBuilder::raw(std::string bytes)
{
    Object object;
    object.bytes = std::move(bytes);
    m_objects.push_back(std::move(object));
    return m_objects.size() - 1;
}

std::string BinaryListBuilder::build(std::uint64_t top, Layout layout) const
{
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const Object &object : m_objects) {
        offsets.push_back(out.size());
        if (!object.isDictionary) {
            out += object.bytes;
            continue;
        }
        out += marker(0xD, object.entries.size());
        for (const auto &entry : object.entries) {
            appendUnsigned(out, entry.first, layout.referenceWidth);
        }
        for (const auto &entry : object.entries) {
            appendUnsigned(out, entry.second, layout.referenceWidth);
        }
    }
    const std::uint64_t tableOffset = out.size();
    for (const std::uint64_t offset : offsets) {
        appendUnsigned(out, offset, layout.offsetWidth);
    }
    out.append(6, '\0');
    out.push_back(static_cast<char>(layout.offsetWidth));
    out.push_back(static_cast<char>(layout.referenceWidth));
    appendUnsigned(out, m_objects.size(), 8);
    appendUnsigned(out, top, 8);
    appendUnsigned(out, tableOffset, 8);
    return out;
}

std::string binaryDictionary(const std::vector<std::pair<std::string, std::string>> &entries)
{
    BinaryListBuilder builder;
    const auto text = [&](const std::string &value) {
        return isAscii(value) ? builder.ascii(value) : builder.utf16(toUtf16(value));
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> references;
    for (const auto &[key, value] : entries) {
        const std::size_t keyObject = text(key);
        references.emplace_back(keyObject, text(value));
    }
    return builder.build(builder.dictionary(std::move(references)));
}

std::string xmlDictionary(const std::vector<std::pair<std::string, std::string>> &entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto &[key, value] : entries) {
        out += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

std::string independentBinaryList()
{
    // clang-format off
    static constexpr unsigned char kBytes[] = {
        0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd7, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
        0x0a, 0x0b, 0x0d, 0x0e, 0x0f, 0x54, 0x55, 0x44, 0x49, 0x44, 0x59, 0x69, 0x73, 0x44, 0x65, 0x6c, 0x65, 0x74,
        0x65, 0x64, 0x54, 0x6e, 0x61, 0x6d, 0x65, 0x56, 0x6e, 0x65, 0x73, 0x74, 0x65, 0x64, 0x57, 0x72, 0x75, 0x6e,
        0x74, 0x69, 0x6d, 0x65, 0x55, 0x73, 0x74, 0x61, 0x74, 0x65, 0x54, 0x74, 0x61, 0x67, 0x73, 0x5f, 0x10, 0x24,
        0x36, 0x46, 0x31, 0x43, 0x32, 0x44, 0x33, 0x45, 0x2d, 0x34, 0x41, 0x35, 0x42, 0x2d, 0x34, 0x43, 0x36, 0x44,
        0x2d, 0x38, 0x45, 0x39, 0x46, 0x2d, 0x30, 0x41, 0x31, 0x42, 0x32, 0x43, 0x33, 0x44, 0x34, 0x45, 0x35, 0x46,
        0x08, 0x6f, 0x10, 0x13, 0x00, 0x69, 0x00, 0x50, 0x00, 0x68, 0x00, 0x6f, 0x00, 0x6e, 0x00, 0x65, 0x00, 0x20,
        0x00, 0x31, 0x00, 0x35, 0x00, 0x20, 0x00, 0x50, 0x00, 0x72, 0x00, 0x6f, 0x00, 0x20, 0x20, 0x14, 0x00, 0x20,
        0x00, 0xdc, 0x00, 0x6e, 0x00, 0xef, 0xd1, 0x03, 0x0c, 0x55, 0x69, 0x6e, 0x6e, 0x65, 0x72, 0x5f, 0x10, 0x2b,
        0x63, 0x6f, 0x6d, 0x2e, 0x61, 0x70, 0x70, 0x6c, 0x65, 0x2e, 0x43, 0x6f, 0x72, 0x65, 0x53, 0x69, 0x6d, 0x75,
        0x6c, 0x61, 0x74, 0x6f, 0x72, 0x2e, 0x53, 0x69, 0x6d, 0x52, 0x75, 0x6e, 0x74, 0x69, 0x6d, 0x65, 0x2e, 0x69,
        0x4f, 0x53, 0x2d, 0x31, 0x37, 0x2d, 0x32, 0x10, 0x03, 0xa2, 0x10, 0x11, 0x51, 0x61, 0x51, 0x62, 0x08, 0x17,
        0x1c, 0x26, 0x2b, 0x32, 0x3a, 0x40, 0x45, 0x6c, 0x6d, 0x96, 0x99, 0x9f, 0xcd, 0xcf, 0xd2, 0xd4, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xd6,
    };
    // clang-format on
    return std::string(reinterpret_cast<const char *>(kBytes), sizeof kBytes);
}

} // namespace orvik::testing
