#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "OrvikDomain/HashSupport.h"

namespace orvik
{

// An immutable value, or none, that all copies share: an optional whose copy costs a reference
// count instead of a copy of the value. Records that many items carry (the review guidance of a
// catalogue rule) are made once and referred to by every item. Equality and hashing are by the
// value, as for std::optional, so records holding one keep plain value semantics.
template<typename T>
class SharedValue
{
public:
    SharedValue() noexcept = default;
    SharedValue(std::nullopt_t) noexcept { } // NOLINT(google-explicit-constructor): none, as for an optional
    SharedValue(T value) // NOLINT(google-explicit-constructor): a value converts implicitly
        : m_value(std::make_shared<const T>(std::move(value)))
    {
    }
    SharedValue(std::optional<T> value) // NOLINT(google-explicit-constructor): as the value it holds
        : m_value(value ? std::make_shared<const T>(std::move(*value)) : nullptr)
    {
    }

    // NOLINTNEXTLINE(readability-identifier-naming): named as std::optional's, which this stands in for
    [[nodiscard]] bool has_value() const noexcept { return m_value != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    // Only when there is a value.
    const T &operator*() const noexcept { return *m_value; }
    const T *operator->() const noexcept { return m_value.get(); }

    friend bool operator==(const SharedValue &a, const SharedValue &b) noexcept(noexcept(*a == *b))
    {
        if (a.m_value == b.m_value) {
            return true;
        }
        return a.has_value() && b.has_value() && *a == *b;
    }
    friend bool operator==(const SharedValue &a, std::nullopt_t) noexcept { return !a.has_value(); }

private:
    std::shared_ptr<const T> m_value;
};

} // namespace orvik

template<typename T>
struct std::hash<orvik::SharedValue<T>> {
    std::size_t operator()(const orvik::SharedValue<T> &v) const noexcept
    {
        return v ? orvik::combineHash(1, orvik::hashValue(*v)) : 0;
    }
};
