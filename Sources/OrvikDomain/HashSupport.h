#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace orvik
{

// Hashing helpers shared by the domain records: every record hashes all of its fields with
// hashValues(...), which combines the hash of each field in declaration order.

inline std::size_t combineHash(std::size_t seed, std::size_t value) noexcept
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6U) + (seed >> 2U));
}

template<typename T>
std::size_t hashValue(const T &value) noexcept;
template<typename T>
std::size_t hashValue(const std::optional<T> &value) noexcept;
template<typename T>
std::size_t hashValue(const std::vector<T> &values) noexcept;
template<typename K, typename V>
std::size_t hashValue(const std::map<K, V> &values) noexcept;
template<typename Clock, typename Duration>
std::size_t hashValue(const std::chrono::time_point<Clock, Duration> &value) noexcept;

template<typename T>
std::size_t hashValue(const std::optional<T> &value) noexcept
{
    return value ? combineHash(1, hashValue(*value)) : 0;
}

template<typename T>
std::size_t hashValue(const std::vector<T> &values) noexcept
{
    std::size_t seed = values.size();
    for (const auto &value : values) {
        seed = combineHash(seed, hashValue(value));
    }
    return seed;
}

template<typename K, typename V>
std::size_t hashValue(const std::map<K, V> &values) noexcept
{
    std::size_t seed = values.size();
    for (const auto &[key, value] : values) {
        seed = combineHash(combineHash(seed, hashValue(key)), hashValue(value));
    }
    return seed;
}

template<typename Clock, typename Duration>
std::size_t hashValue(const std::chrono::time_point<Clock, Duration> &value) noexcept
{
    return std::hash<typename Duration::rep>{}(value.time_since_epoch().count());
}

template<typename T>
std::size_t hashValue(const T &value) noexcept
{
    if constexpr (std::is_enum_v<T>) {
        return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return std::hash<T>{}(value);
    }
}

template<typename... Fields>
std::size_t hashValues(const Fields &...fields) noexcept
{
    std::size_t seed = 0;
    ((seed = combineHash(seed, hashValue(fields))), ...);
    return seed;
}

} // namespace orvik
