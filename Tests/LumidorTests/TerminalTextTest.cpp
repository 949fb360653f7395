#include "Presentation/TerminalText.h"

#include <string>

#include <gtest/gtest.h>

namespace lumidor
{
namespace
{

// The writer's literals keep their line breaks; any other text, whatever its type, shows what
// would act on a terminal as a visible escape.
TEST(TerminalTextTest, OnlyLiteralsPassUnchanged)
{
    struct Case {
        const char *name;
        std::string field;
        std::string shown;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain text", "Caches · 12 MB → café", "Caches · 12 MB → café"},
        {"line break, tab, carriage return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"OSC 52 ending in BEL", "\x1B]52;c;aGk=\x07", "\\u{1B}]52;c;aGk=\\u{7}"},
        {"DEL and C1 CSI",
            "\x7F\xC2\x9B"
            "31m",
            "\\u{7F}\\u{9B}31m"},
        {"bidi overrides and embeddings",
            "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
            "\\u{202A}\\u{202B}\\u{202C}\\u{202D}\\u{202E}"},
        {"bidi isolates", "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u{2066}\\u{2067}\\u{2068}\\u{2069}"},
        {"bidi marks", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "\\u{200E}\\u{200F}\\u{61C}"},
        {"a raw C1 byte is not UTF-8",
            "x\x9B"
            "31m",
            "x" + replacement + "31m"},
        {"invalid UTF-8", "bad\xFF\xC3(", "bad" + replacement + replacement + "("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalText out;
        out << "name: " << c.field << "\n";
        EXPECT_EQ(out.text(), "name: " + c.shown + "\n");
        // A string that happens to hold the writer's own layout is still a field.
        const std::string lineBreak = "\n";
        EXPECT_EQ((TerminalText() << lineBreak << c.field.c_str()).text(), "\\n" + c.shown);
    }
}

TEST(TerminalTextTest, AProblemIsOneLine)
{
    EXPECT_EQ(problemLine("cannot examine two\nlines\x1B[2J: No such file or directory"),
        "lumidor: cannot examine two\\nlines\\u{1B}[2J: No such file or directory\n");
}

} // namespace
} // namespace lumidor
