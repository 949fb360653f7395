#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvik
{

// The 16 bytes of a UUID, in the order its text spells them.
using Uuid = std::array<std::uint8_t, 16>;

// A UUID in its standard text form: 36 characters, 8-4-4-4-12 hexadecimal digits joined by "-",
// letters in either case ("6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F"). Nothing for any other text
// (braces, missing or extra dashes, surrounding space). Two spellings that differ only in letter
// case give the same bytes. Pure.
[[nodiscard]] std::optional<Uuid> parseUuid(std::string_view text) noexcept;

} // namespace orvik
