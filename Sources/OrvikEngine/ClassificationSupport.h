#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "OrvikDomain/Text.h"

// Small text helpers shared by the parts of the classification engine (not part of its
// interface).
namespace orvik::ClassificationSupport
{

inline Text literal(std::string_view text) noexcept
{
    return Text::literal(text);
}

// The pieces joined into one shared text, with a single allocation for the joined string.
inline Text concat(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const auto piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (const auto piece : pieces) {
        text.append(piece);
    }
    return Text(std::move(text));
}

// The value of `key` in a constant table of pairs, or none.
inline std::optional<std::string_view> lookup(
    std::span<const std::pair<std::string_view, std::string_view>> table, std::string_view key) noexcept
{
    for (const auto &[candidate, value] : table) {
        if (candidate == key) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace orvik::ClassificationSupport
