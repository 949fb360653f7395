#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

#include <algorithm>

namespace orvik::PropertyListReader
{

std::optional<TextValues> readTextValues(std::span<const std::byte> bytes, std::span<const std::string_view> keys)
{
    // The binary form announces itself; any other version of it is not read rather than guessed.
    static constexpr std::string_view kBinaryPrefix = "bplist";
    const bool binary = bytes.size() >= kBinaryPrefix.size()
        && std::equal(kBinaryPrefix.begin(), kBinaryPrefix.end(), bytes.begin(), [](char expected, std::byte actual) {
               return static_cast<unsigned char>(expected) == std::to_integer<unsigned char>(actual);
           });
    return binary ? detail::readBinary(bytes, keys) : detail::readXml(bytes, keys);
}

std::optional<TextValues> readTextValues(std::string_view bytes, std::span<const std::string_view> keys)
{
    return readTextValues(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())), keys);
}

} // namespace orvik::PropertyListReader
