#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvik
{

// An immutable piece of text that copies in constant time and takes 16 bytes.
//
// Classification texts are mostly catalogue constants, and every item of a report carries them.
// A Text either refers to text with static storage duration (Text::literal: no ownership, no
// reference counting) or shares one heap block among all its copies: a reference count followed
// by the characters, made with a single allocation. Equality, ordering and hashing are by
// content, so records holding Text keep plain value semantics.
class Text
{
public:
    Text() noexcept = default;
    Text(std::string_view text) // NOLINT(google-explicit-constructor): text converts implicitly
        : m_data(allocate(text))
        , m_size(text.size() | (text.empty() ? 0 : kOwned))
    {
    }
    Text(const std::string &text) // NOLINT(google-explicit-constructor)
        : Text(std::string_view(text))
    {
    }
    // The characters are copied into the shared block all the same: a string handed over is one
    // that is no longer needed.
    Text(std::string &&text) // NOLINT(google-explicit-constructor)
        : Text(std::string_view(text))
    {
    }
    Text(const char *text) // NOLINT(google-explicit-constructor)
        : Text(std::string_view(text))
    {
    }

    Text(const Text &other) noexcept
        : m_data(other.m_data)
        , m_size(other.m_size)
    {
        retain();
    }
    Text &operator=(const Text &other) noexcept
    {
        Text copy(other);
        swap(copy);
        return *this;
    }
    Text(Text &&other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_size(std::exchange(other.m_size, 0))
    {
    }
    Text &operator=(Text &&other) noexcept
    {
        Text moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~Text() { release(); }

    // Text that lives for the whole program (a string literal or a constant table entry).
    static Text literal(std::string_view staticText) noexcept { return Text(staticText, Static{}); }

    [[nodiscard]] std::string_view view() const noexcept { return {m_data, m_size & ~kOwned}; }
    [[nodiscard]] std::string str() const { return std::string(view()); }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] std::size_t size() const noexcept { return m_size & ~kOwned; }
    operator std::string_view() const noexcept { return view(); } // NOLINT(google-explicit-constructor)

    friend bool operator==(const Text &a, const Text &b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Text &a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const Text &a, const char *b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const Text &a, const std::string &b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const Text &a, const Text &b) noexcept { return a.view() <=> b.view(); }
    friend std::ostream &operator<<(std::ostream &out, const Text &text) { return out << text.view(); }

private:
    struct Static {
    };
    // What precedes the characters of a shared block.
    struct Header {
        std::atomic<std::size_t> references;
    };
    // The top bit of m_size: the characters are a shared block's.
    static constexpr std::size_t kOwned = ~(~std::size_t{0} >> 1);

    Text(std::string_view staticText, Static) noexcept
        : m_data(staticText.data())
        , m_size(staticText.size())
    {
    }

    // A new block holding `text` with one reference, or null for empty text.
    static const char *allocate(std::string_view text)
    {
        if (text.empty()) {
            return nullptr;
        }
        if (text.size() >= kOwned - sizeof(Header)) {
            throw std::length_error("Text is too long");
        }
        void *block = ::operator new(sizeof(Header) + text.size());
        new (block) Header{1};
        char *characters = static_cast<char *>(block) + sizeof(Header);
        std::memcpy(characters, text.data(), text.size());
        return characters;
    }

    [[nodiscard]] Header *header() const noexcept
    {
        // The block begins with its header. The analyzer does not follow the reference count: a
        // block is freed only with its last reference.
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,clang-analyzer-cplusplus.NewDelete)
        return reinterpret_cast<Header *>(const_cast<char *>(m_data) - sizeof(Header));
    }
    void retain() const noexcept
    {
        if ((m_size & kOwned) != 0) {
            header()->references.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void release() noexcept
    {
        if ((m_size & kOwned) != 0 && header()->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Header *block = header();
            block->~Header();
            ::operator delete(block);
        }
    }
    void swap(Text &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
    }

    const char *m_data = nullptr;
    std::size_t m_size = 0; // the length, with kOwned set for a shared block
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
