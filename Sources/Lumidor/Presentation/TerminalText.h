#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace lumidor
{

// Text bound for a terminal, put together piece by piece. The writer's own words and layout are
// string literals and go in as written, line breaks included; every other piece (a name, a path,
// a catalogue text, a number, a message of the system) goes in as visibleText shows it. So no text
// from outside can end a line, move the cursor, set the terminal's clipboard or reverse what
// follows it, and a field added later cannot forget it: only a literal passes unchanged.
//     TerminalText out;
//     out << "  Owner: " << owner << "\n";
class TerminalText
{
public:
    // The writer's own layout: a string literal.
    template<std::size_t Size>
    TerminalText &operator<<(const char (&layout)[Size])
    {
        static_assert(Size > 0);
        m_text.append(layout, Size - 1);
        return *this;
    }
    // Any other text.
    TerminalText &operator<<(std::string_view field);
    // Text put together the same way, as it stands.
    TerminalText &operator<<(const TerminalText &part)
    {
        m_text += part.m_text;
        return *this;
    }
    // `count` spaces, to line up columns.
    TerminalText &spaces(std::size_t count);

    [[nodiscard]] const std::string &text() const &noexcept { return m_text; }
    [[nodiscard]] std::string text() &&noexcept { return std::move(m_text); }

private:
    std::string m_text;
};

// One problem on stderr: "lumidor: " and the message on one line, the message shown as
// TerminalText shows a field.
[[nodiscard]] std::string problemLine(std::string_view message);

} // namespace lumidor
