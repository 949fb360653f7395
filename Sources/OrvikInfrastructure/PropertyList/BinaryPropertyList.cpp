#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

// The binary form: an 8-byte header "bplist00", the objects, a table of object offsets and a
// 32-byte trailer that says where the table is, how wide its entries are, how wide an object
// reference is, how many objects there are and which one is the top object.
//
// Only three kinds of object are ever looked at: the top-level dictionary, the keys it refers to,
// and the text values of wanted keys. Nothing is followed further, so shared or circular
// references cost nothing. Every position is checked against the bytes before it is read, with
// arithmetic that cannot wrap: all sizes are first bounded by the input's length.

namespace orvik::PropertyListReader::detail
{

namespace
{

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
constexpr unsigned kIntegerType = 0x1;
constexpr unsigned kAsciiStringType = 0x5;
constexpr unsigned kUtf16StringType = 0x6;
constexpr unsigned kDictionaryType = 0xD;

void appendUtf8(std::string &out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

class BinaryList
{
public:
    explicit BinaryList(std::span<const std::byte> bytes)
        : m_bytes(bytes)
    {
    }

    // Reads and checks the header and trailer; false when they do not describe a usable list.
    bool open()
    {
        static constexpr std::string_view kMagic = "bplist00";
        if (m_bytes.size() < kHeaderSize + 1 + 1 + kTrailerSize) {
            return false;
        }
        for (std::size_t i = 0; i < kMagic.size(); ++i) {
            if (byteAt(i) != static_cast<unsigned char>(kMagic[i])) {
                return false;
            }
        }
        const std::size_t trailer = m_bytes.size() - kTrailerSize;
        m_offsetWidth = byteAt(trailer + 6);
        m_referenceWidth = byteAt(trailer + 7);
        const std::uint64_t objectCount = unsignedAt(trailer + 8, 8);
        const std::uint64_t topObject = unsignedAt(trailer + 16, 8);
        const std::uint64_t tableOffset = unsignedAt(trailer + 24, 8);
        if (m_offsetWidth < 1 || m_offsetWidth > 8 || m_referenceWidth < 1 || m_referenceWidth > 8) {
            return false;
        }
        // At least one object lies between the header and the table, and the table ends before
        // the trailer. Dividing instead of multiplying keeps a huge count from wrapping.
        if (tableOffset < kHeaderSize + 1 || tableOffset > trailer) {
            return false;
        }
        m_tableOffset = static_cast<std::size_t>(tableOffset);
        if (objectCount == 0 || objectCount > (trailer - m_tableOffset) / m_offsetWidth || topObject >= objectCount) {
            return false;
        }
        m_objectCount = objectCount;
        m_topObject = topObject;
        return true;
    }

    [[nodiscard]] std::uint64_t topObject() const noexcept { return m_topObject; }

    // An object's kind and element count, and where its data starts.
    struct Object {
        unsigned type = 0;
        std::uint64_t count = 0;
        std::size_t data = 0;
    };

    // The object a reference names; absent when the reference or its offset is out of bounds or
    // the object's header is damaged.
    [[nodiscard]] std::optional<Object> object(std::uint64_t reference) const
    {
        if (reference >= m_objectCount) {
            return std::nullopt;
        }
        // reference * width is below the table's size, which open() bounded by the input's.
        const std::size_t entry = m_tableOffset + static_cast<std::size_t>(reference) * m_offsetWidth;
        const std::uint64_t offset = unsignedAt(entry, m_offsetWidth);
        if (offset < kHeaderSize || offset >= m_tableOffset) {
            return std::nullopt;
        }
        auto position = static_cast<std::size_t>(offset);
        const unsigned marker = byteAt(position++);
        Object result;
        result.type = marker >> 4;
        const unsigned info = marker & 0x0F;
        if (info != 0x0F) {
            result.count = info;
        } else {
            // A longer count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (position >= m_tableOffset) {
                return std::nullopt;
            }
            const unsigned countMarker = byteAt(position++);
            if ((countMarker >> 4) != kIntegerType || (countMarker & 0x0F) > 3) {
                return std::nullopt;
            }
            const std::size_t width = std::size_t{1} << (countMarker & 0x0F);
            if (width > m_tableOffset - position) {
                return std::nullopt;
            }
            result.count = unsignedAt(position, width);
            position += width;
        }
        result.data = position;
        return result;
    }

    // True when `count` units of `unitSize` bytes fit between `start` and the offset table.
    [[nodiscard]] bool fits(const Object &object, std::size_t unitSize) const noexcept
    {
        return object.data <= m_tableOffset && object.count <= (m_tableOffset - object.data) / unitSize;
    }

    [[nodiscard]] std::size_t referenceWidth() const noexcept { return m_referenceWidth; }

    // The index-th reference of a container whose references fit().
    [[nodiscard]] std::uint64_t reference(const Object &container, std::uint64_t index) const noexcept
    {
        return unsignedAt(container.data + static_cast<std::size_t>(index) * m_referenceWidth, m_referenceWidth);
    }

    // Decodes a text object whose bounds fit() into UTF-8; false for a byte outside ASCII in an
    // ASCII string or an unpaired surrogate in a UTF-16 string.
    bool decodeText(const Object &text, std::string &out) const
    {
        out.clear();
        const auto count = static_cast<std::size_t>(text.count);
        if (text.type == kAsciiStringType) {
            out.reserve(count);
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned byte = byteAt(text.data + i);
                if (byte >= 0x80) {
                    return false;
                }
                out.push_back(static_cast<char>(byte));
            }
            return true;
        }
        out.reserve(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            const auto unit = static_cast<std::uint32_t>(unsignedAt(text.data + 2 * i, 2));
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                return false;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                if (i + 1 >= count) {
                    return false;
                }
                const auto low = static_cast<std::uint32_t>(unsignedAt(text.data + 2 * (i + 1), 2));
                if (low < 0xDC00 || low > 0xDFFF) {
                    return false;
                }
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
            appendUtf8(out, unit);
        }
        return true;
    }

private:
    [[nodiscard]] unsigned byteAt(std::size_t position) const noexcept
    {
        return std::to_integer<unsigned>(m_bytes[position]);
    }

    // A big-endian unsigned integer of `width` (1 to 8) bytes; the caller has checked the bounds.
    [[nodiscard]] std::uint64_t unsignedAt(std::size_t position, std::size_t width) const noexcept
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | byteAt(position + i);
        }
        return value;
    }

    std::span<const std::byte> m_bytes;
    std::size_t m_offsetWidth = 0;
    std::size_t m_referenceWidth = 0;
    std::size_t m_tableOffset = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_topObject = 0;
};

bool isText(unsigned type) noexcept
{
    return type == kAsciiStringType || type == kUtf16StringType;
}

// Bytes per unit of a text object.
std::size_t unitSize(unsigned type) noexcept
{
    return type == kUtf16StringType ? 2 : 1;
}

} // namespace

std::optional<TextValues> readBinary(std::span<const std::byte> bytes, std::span<const std::string_view> keys)
{
    BinaryList list(bytes);
    if (!list.open()) {
        return std::nullopt;
    }
    const std::optional<BinaryList::Object> top = list.object(list.topObject());
    if (!top || top->type != kDictionaryType) {
        return std::nullopt;
    }
    // All keys, then all values: twice the count in references.
    BinaryList::Object references = *top;
    if (references.count > std::numeric_limits<std::uint64_t>::max() / 2) {
        return std::nullopt;
    }
    references.count *= 2;
    if (!list.fits(references, list.referenceWidth())) {
        return std::nullopt;
    }

    // A key longer (in units) than the longest wanted key (in bytes) cannot equal one, so it is
    // never decoded: a dictionary whose keys all share one huge string costs one look each.
    std::size_t longestWanted = 0;
    for (const std::string_view key : keys) {
        longestWanted = std::max(longestWanted, key.size());
    }

    // A dictionary naming one key object twice is damaged (its keys are not distinct); it is also
    // how a small list makes a naive reader decode the same object over and over.
    std::vector<std::uint64_t> keyReferences;
    keyReferences.reserve(static_cast<std::size_t>(top->count));
    for (std::uint64_t i = 0; i < top->count; ++i) {
        keyReferences.push_back(list.reference(*top, i));
    }
    std::sort(keyReferences.begin(), keyReferences.end());
    if (std::adjacent_find(keyReferences.begin(), keyReferences.end()) != keyReferences.end()) {
        return std::nullopt;
    }

    TextValues values;
    std::vector<bool> seen(keys.size(), false);
    std::string key;
    for (std::uint64_t i = 0; i < top->count; ++i) {
        const std::optional<BinaryList::Object> keyObject = list.object(list.reference(*top, i));
        if (!keyObject || !isText(keyObject->type) || !list.fits(*keyObject, unitSize(keyObject->type))) {
            return std::nullopt;
        }
        if (keyObject->count > longestWanted) {
            continue;
        }
        if (!list.decodeText(*keyObject, key)) {
            return std::nullopt;
        }
        const auto wanted = std::find(keys.begin(), keys.end(), key);
        if (wanted == keys.end()) {
            continue;
        }
        const auto wantedIndex = static_cast<std::size_t>(wanted - keys.begin());
        if (seen[wantedIndex]) {
            return std::nullopt;
        }
        seen[wantedIndex] = true;
        const std::optional<BinaryList::Object> value = list.object(list.reference(*top, top->count + i));
        if (!value) {
            return std::nullopt;
        }
        if (!isText(value->type)) {
            continue;
        }
        std::string text;
        if (!list.fits(*value, unitSize(value->type)) || !list.decodeText(*value, text)) {
            return std::nullopt;
        }
        values.emplace(key, std::move(text));
    }
    return values;
}

} // namespace orvik::PropertyListReader::detail
