// The property-list reader on arbitrary bytes, with the keys its two callers ask for (an app's
// Info.plist and a simulator's device.plist). Whatever the bytes, the reader never crashes, gives
// the same answer twice, answers only with wanted keys and well-formed UTF-8 values, and agrees
// with the form-specific entry point the header names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

namespace
{

constexpr std::array<std::string_view, 8> kKeys = {"CFBundleIdentifier",
    "CFBundleDisplayName",
    "CFBundleName",
    "CFBundleExecutable",
    "UDID",
    "name",
    "runtime",
    "deviceType"};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool isUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07U;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            value = (value << 6U) | (next & 0x3FU);
        }
        const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace reader = orvik::PropertyListReader;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data), size);

    const auto values = reader::readTextValues(bytes, kKeys);
    check(values == reader::readTextValues(bytes, kKeys));
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto binary = reader::detail::readBinary(bytes, kKeys);
    const auto xml = reader::detail::readXml(bytes, kKeys);
    if (text.starts_with("bplist00")) {
        check(values == binary);
    }
    if (values) {
        check(values == binary || values == xml);
        for (const auto &[key, value] : *values) {
            bool wanted = false;
            for (const std::string_view candidate : kKeys) {
                wanted = wanted || candidate == key;
            }
            check(wanted);
            check(isUtf8(value));
        }
    }
    return 0;
}
