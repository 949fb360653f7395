#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik
{

// An immutable piece of text that copies in constant time.
//
// Classification texts are mostly catalogue constants, and every observation of a scan carries
// a copy of them. A Text either refers to text with static storage duration (Text::literal, no
// ownership, no reference counting) or shares one heap copy among all its copies. Equality,
// ordering and hashing are by content, so records holding Text keep plain value semantics.
class Text
{
public:
    Text() = default;
    Text(std::string text) // NOLINT(google-explicit-constructor): text converts implicitly
        : m_owner(std::make_shared<const std::string>(std::move(text)))
        , m_view(*m_owner)
    {
    }
    Text(std::string_view text) // NOLINT(google-explicit-constructor)
        : Text(std::string(text))
    {
    }
    Text(const char *text) // NOLINT(google-explicit-constructor)
        : Text(std::string(text))
    {
    }

    Text(const Text &) = default;
    Text &operator=(const Text &) = default;
    Text(Text &&other) noexcept
        : m_owner(std::move(other.m_owner))
        , m_view(std::exchange(other.m_view, {}))
    {
    }
    Text &operator=(Text &&other) noexcept
    {
        m_owner = std::move(other.m_owner);
        m_view = std::exchange(other.m_view, {});
        return *this;
    }
    ~Text() = default;

    // Text that lives for the whole program (a string literal or a constant table entry).
    static Text literal(std::string_view staticText) noexcept { return Text(staticText, Static{}); }

    [[nodiscard]] std::string_view view() const noexcept { return m_view; }
    [[nodiscard]] std::string str() const { return std::string(m_view); }
    [[nodiscard]] bool empty() const noexcept { return m_view.empty(); }
    [[nodiscard]] std::size_t size() const noexcept { return m_view.size(); }
    operator std::string_view() const noexcept { return m_view; } // NOLINT(google-explicit-constructor)

    friend bool operator==(const Text &a, const Text &b) noexcept { return a.m_view == b.m_view; }
    friend bool operator==(const Text &a, std::string_view b) noexcept { return a.m_view == b; }
    friend bool operator==(const Text &a, const char *b) noexcept { return a.m_view == std::string_view(b); }
    friend bool operator==(const Text &a, const std::string &b) noexcept { return a.m_view == b; }
    friend std::strong_ordering operator<=>(const Text &a, const Text &b) noexcept { return a.m_view <=> b.m_view; }
    friend std::ostream &operator<<(std::ostream &out, const Text &text) { return out << text.m_view; }

private:
    struct Static {
    };
    Text(std::string_view staticText, Static) noexcept
        : m_view(staticText)
    {
    }

    std::shared_ptr<const std::string> m_owner;
    std::string_view m_view;
};

inline std::string operator+(const Text &a, std::string_view b)
{
    std::string result(a.view());
    result += b;
    return result;
}

inline std::string operator+(std::string_view a, const Text &b)
{
    std::string result(a);
    result += b.view();
    return result;
}

namespace text_literals
{
inline Text operator""_text(const char *text, std::size_t size) noexcept
{
    return Text::literal(std::string_view(text, size));
}
} // namespace text_literals

} // namespace orvik

template<>
struct std::hash<orvik::Text> {
    std::size_t operator()(const orvik::Text &text) const noexcept
    {
        return std::hash<std::string_view>{}(text.view());
    }
};
