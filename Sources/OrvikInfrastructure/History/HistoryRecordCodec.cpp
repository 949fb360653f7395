#include "OrvikInfrastructure/History/HistoryRecordCodec.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include <zlib.h>

namespace orvik::HistoryRecordCodec
{

namespace
{

constexpr unsigned char kPartial = 1;
constexpr unsigned char kVolumeKnown = 2;
constexpr std::size_t kHeaderSize = kMagic.size() + 4 + 8;
// The fewest bytes one item takes: two empty texts and three integers.
constexpr std::size_t kSmallestItem = 4 + 4 + 3 * 8;

class Writer
{
public:
    void integer(std::uint64_t value, int bytes)
    {
        for (int index = 0; index < bytes; ++index) {
            m_bytes.push_back(static_cast<unsigned char>(value >> (8 * index)));
        }
    }
    void signedInteger(std::int64_t value) { integer(static_cast<std::uint64_t>(value), 8); }
    void text(std::string_view value)
    {
        integer(value.size(), 4);
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    std::vector<unsigned char> &bytes() noexcept { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

struct Damaged {
    std::string what;
};

class Reader
{
public:
    explicit Reader(std::span<const unsigned char> bytes)
        : m_bytes(bytes)
    {
    }
    std::uint64_t integer(int bytes)
    {
        need(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (int index = 0; index < bytes; ++index) {
            value |= std::uint64_t{m_bytes[m_offset++]} << (8 * index);
        }
        return value;
    }
    std::int64_t signedInteger() { return static_cast<std::int64_t>(integer(8)); }
    std::string text()
    {
        const auto size = static_cast<std::size_t>(integer(4));
        need(size);
        std::string value(reinterpret_cast<const char *>(m_bytes.data() + m_offset), size);
        m_offset += size;
        return value;
    }
    // A count of things each at least `smallest` bytes long, checked against what is left.
    std::size_t count(std::size_t smallest)
    {
        const auto value = static_cast<std::size_t>(integer(4));
        if (value > remaining() / smallest) {
            throw Damaged{"a count larger than the file"};
        }
        return value;
    }
    [[nodiscard]] std::size_t remaining() const noexcept { return m_bytes.size() - m_offset; }

private:
    void need(std::size_t size) const
    {
        if (size > remaining()) {
            throw Damaged{"cut short"};
        }
    }
    std::span<const unsigned char> m_bytes;
    std::size_t m_offset = 0;
};

std::int64_t nonNegative(std::int64_t value)
{
    if (value < 0) {
        throw Damaged{"a negative size"};
    }
    return value;
}

HistoryRecord readFields(std::span<const unsigned char> fields)
{
    Reader reader(fields);
    HistoryRecord record;
    // Only times the clock can hold: its ticks may be nanoseconds, which end in the year 2262.
    const std::int64_t milliseconds = reader.signedInteger();
    constexpr std::int64_t kFurthest =
        std::chrono::duration_cast<std::chrono::milliseconds>(TimePoint::duration::max()).count();
    if (milliseconds > kFurthest || milliseconds < -kFurthest) {
        throw Damaged{"an impossible time"};
    }
    record.createdAt =
        TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(milliseconds)));
    const auto profile = reader.integer(1);
    if (profile >= kAllProfiles.size()) {
        throw Damaged{"an unknown profile"};
    }
    record.profile = kAllProfiles.at(profile);
    const auto flags = reader.integer(1);
    record.isPartial = (flags & kPartial) != 0;
    const std::int64_t total = nonNegative(reader.signedInteger());
    const std::int64_t free = nonNegative(reader.signedInteger());
    if ((flags & kVolumeKnown) != 0) {
        record.volume = VolumeSnapshot(total, free);
    }
    record.foundBytes = nonNegative(reader.signedInteger());
    record.user = reader.text();
    const std::size_t places = reader.count(4);
    record.places.reserve(places);
    for (std::size_t index = 0; index < places; ++index) {
        record.places.push_back(reader.text());
    }
    const std::size_t items = reader.count(kSmallestItem);
    record.items.reserve(items);
    for (std::size_t index = 0; index < items; ++index) {
        HistoryItem item;
        item.ruleID = reader.text();
        item.path = reader.text();
        item.measuredBytes = nonNegative(reader.signedInteger());
        item.logicalBytes = nonNegative(reader.signedInteger());
        item.fileCount = nonNegative(reader.signedInteger());
        record.items.push_back(std::move(item));
    }
    if (reader.remaining() != 0) {
        throw Damaged{"bytes after the last item"};
    }
    return record;
}

} // namespace

std::vector<unsigned char> encode(const HistoryRecord &record)
{
    Writer fields;
    fields.signedInteger(
        std::chrono::duration_cast<std::chrono::milliseconds>(record.createdAt.time_since_epoch()).count());
    fields.integer(record.profile == Profile::macOS ? 0 : 1, 1);
    fields.integer((record.isPartial ? kPartial : 0) | (record.volume ? kVolumeKnown : 0), 1);
    fields.signedInteger(record.volume ? record.volume->totalBytes() : 0);
    fields.signedInteger(record.volume ? record.volume->freeBytes() : 0);
    fields.signedInteger(std::max<std::int64_t>(record.foundBytes, 0));
    fields.text(record.user);
    fields.integer(record.places.size(), 4);
    for (const std::string &place : record.places) {
        fields.text(place);
    }
    fields.integer(record.items.size(), 4);
    for (const HistoryItem &item : record.items) {
        fields.text(item.ruleID);
        fields.text(item.path);
        fields.signedInteger(std::max<std::int64_t>(item.measuredBytes, 0));
        fields.signedInteger(std::max<std::int64_t>(item.logicalBytes, 0));
        fields.signedInteger(std::max<std::int64_t>(item.fileCount, 0));
    }
    const std::vector<unsigned char> &payload = fields.bytes();

    Writer file;
    file.bytes().assign(kMagic.begin(), kMagic.end());
    file.integer(kVersion, 4);
    file.integer(payload.size(), 8);
    uLongf compressedSize = compressBound(static_cast<uLong>(payload.size()));
    std::vector<unsigned char> &bytes = file.bytes();
    bytes.resize(kHeaderSize + compressedSize);
    if (compress2(bytes.data() + kHeaderSize, &compressedSize, payload.data(), payload.size(), Z_DEFAULT_COMPRESSION)
        != Z_OK) {
        throw std::runtime_error("the history record could not be compressed");
    }
    bytes.resize(kHeaderSize + compressedSize);
    return bytes;
}

bool hasMagic(std::span<const unsigned char> bytes) noexcept
{
    return bytes.size() >= kMagic.size() && std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

std::variant<HistoryRecord, std::string> decode(std::span<const unsigned char> bytes)
{
    if (!hasMagic(bytes)) {
        return std::string("not a history record");
    }
    try {
        Reader header(bytes.subspan(kMagic.size()));
        const auto version = header.integer(4);
        if (version != kVersion) {
            return "written by another version (" + std::to_string(version) + ")";
        }
        const std::uint64_t payloadSize = header.integer(8);
        const std::span<const unsigned char> compressed = bytes.subspan(kHeaderSize);
        // zlib shrinks by a factor of 1032 at the very most.
        if (payloadSize > kLargestPayload || payloadSize > std::uint64_t{compressed.size()} * 1032) {
            return std::string("damaged: an impossible size");
        }
        std::vector<unsigned char> fields(static_cast<std::size_t>(payloadSize));
        auto produced = static_cast<uLongf>(fields.size());
        auto consumed = static_cast<uLong>(compressed.size());
        // uncompress2 does not write past `produced` and reports a stream that does not fit.
        const int status = uncompress2(fields.data(), &produced, compressed.data(), &consumed);
        if (status != Z_OK || produced != fields.size() || consumed != compressed.size()) {
            return std::string("damaged: the compressed data is broken");
        }
        return readFields(fields);
    } catch (const Damaged &damaged) {
        return "damaged: " + damaged.what;
    }
}

} // namespace orvik::HistoryRecordCodec
