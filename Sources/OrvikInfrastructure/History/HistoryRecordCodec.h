#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "OrvikDomain/HistoryRecord.h"

// The file form of a history record: a header that names the format and its version, then the
// record's fields compressed with zlib.
//
//   "LUMIDOR\x1Ahistory\n"   magic, 16 bytes: a file without it is not a record
//   u32 version              1
//   u64 payload size         the size of the fields once decompressed
//   zlib stream              the fields
//
// The fields, integers little-endian, texts as a u32 byte count and the bytes:
//   i64 createdAt (milliseconds since 1970 UTC), u8 profile, u8 flags (1 partial, 2 volume known),
//   i64 volume total, i64 volume free, i64 found bytes, text user, u32 place count and the places,
//   u32 item count and per item: text rule id, text path, i64 measured, i64 logical, i64 files.
namespace orvik::HistoryRecordCodec
{

inline constexpr std::string_view kMagic{"LUMIDOR\x1Ahistory\n", 16};
inline constexpr std::uint32_t kVersion = 1;
// A record whose fields would take more than this is refused unread.
inline constexpr std::uint64_t kLargestPayload = std::uint64_t{64} << 20;

// The file's bytes.
[[nodiscard]] std::vector<unsigned char> encode(const HistoryRecord &record);

// Whether `bytes` start as a record does (the magic), whatever follows.
[[nodiscard]] bool hasMagic(std::span<const unsigned char> bytes) noexcept;

// The record, or why `bytes` are not one: "not a history record", "written by a newer version
// (N)", "damaged: ...". Never throws for any input.
[[nodiscard]] std::variant<HistoryRecord, std::string> decode(std::span<const unsigned char> bytes);

} // namespace orvik::HistoryRecordCodec
