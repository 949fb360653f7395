// The property-list reader on arbitrary bytes, with the keys its two callers ask for (an app's
// Info.plist and a simulator's device.plist). Whatever the bytes, the reader never crashes, gives
// the same answer twice, answers only with wanted keys and well-formed UTF-8 values, and agrees
// with the form-specific entry point the header names.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "OrvikApplication/Text/UnicodeText.h"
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
    return std::ranges::all_of(orvik::UnicodeText::CodePoints(text), &orvik::UnicodeText::CodePoint::valid);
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
