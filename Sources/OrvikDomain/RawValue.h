#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <type_traits>

namespace orvik
{

// Every enumeration that crosses subsystems has a text raw value equal to its case name (Profile,
// whose raw values are the names users type, says why it differs).
// Each one provides `toRawValue(E)` (an exhaustive switch) and specialises EnumCases<E> with
// the array of all cases in declaration order; fromRawValue<E> searches that array.
template<typename E>
struct EnumCases;

template<typename E>
concept RawValueEnum = std::is_enum_v<E> && requires
{
    EnumCases<E>::kValues;
};

template<RawValueEnum E>
constexpr std::optional<E> fromRawValue(std::string_view raw) noexcept
{
    for (const E value : EnumCases<E>::kValues) {
        if (toRawValue(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

template<RawValueEnum E>
std::ostream &operator<<(std::ostream &out, E value)
{
    return out << toRawValue(value);
}

} // namespace orvik
