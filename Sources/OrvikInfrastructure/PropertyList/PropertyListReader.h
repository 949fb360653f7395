#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A bounded reader for property lists whose bytes come from anywhere (any process of the user can
// write an app's Info.plist or a simulator's device.plist). It answers one question: is the top
// level a dictionary with text keys, and what are the text values of a few given keys?
//
// Both the binary form ("bplist00") and the XML form are read. Whatever the input, the work is
// linear in its size, the memory used is a small multiple of it, nothing recurses and nothing
// outside the given bytes is ever read or fetched (no external entity, no DTD). Stateless and
// re-entrant.
namespace orvik::PropertyListReader
{

// Wanted key -> its text value, as UTF-8. Compared with std::less<> so a string_view finds a key.
using TextValues = std::map<std::string, std::string, std::less<>>;

// The text values of `keys` in the top-level dictionary of the property list held in `bytes`.
//
// Absent when the bytes are not a property list this reader accepts: not "bplist00" and not
// well-formed XML, a damaged or inconsistent binary list (any offset, size or reference out of
// bounds), a top level that is not a dictionary, a dictionary key that is not text, a binary
// dictionary naming one key object twice, a wanted key given twice, XML nested more than 64 elements deep, or XML with
// an internal DTD subset, an entity declaration or an unknown entity.
//
// Otherwise the map holds each wanted key whose value is text (an empty text included); a wanted
// key that is missing or holds another kind of value (number, date, data, array, dictionary) is
// simply not in the map. Values of keys not asked for are never decoded.
[[nodiscard]] std::optional<TextValues> readTextValues(
    std::span<const std::byte> bytes, std::span<const std::string_view> keys);
[[nodiscard]] std::optional<TextValues> readTextValues(std::string_view bytes, std::span<const std::string_view> keys);

namespace detail
{
// The two forms, for callers that already know which one they hold (and for tests).
[[nodiscard]] std::optional<TextValues> readBinary(
    std::span<const std::byte> bytes, std::span<const std::string_view> keys);
[[nodiscard]] std::optional<TextValues> readXml(
    std::span<const std::byte> bytes, std::span<const std::string_view> keys);
} // namespace detail

} // namespace orvik::PropertyListReader
