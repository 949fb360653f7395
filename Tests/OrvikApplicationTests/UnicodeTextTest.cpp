#include "OrvikApplication/Text/UnicodeText.h"

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

using UnicodeText::CodePoint;
using UnicodeText::CodePoints;

// One row of a table: a named text and what is expected of it.
template<typename Expected>
struct Case {
    const char *name;
    std::string text;
    Expected expected;
};

// The steps of a decoding written out: "U+00E9/2" for a valid code point of two bytes, "bad:C3" for
// a byte that begins no valid sequence.
std::string decoding(std::string_view text)
{
    std::string out;
    for (const CodePoint codePoint : CodePoints(text)) {
        std::array<char, 32> step{};
        if (codePoint.valid) {
            std::snprintf(
                step.data(), step.size(), "U+%04X/%zu", static_cast<unsigned>(codePoint.value), codePoint.bytes.size());
        } else {
            std::snprintf(step.data(), step.size(), "bad:%02X", static_cast<unsigned char>(codePoint.bytes.front()));
        }
        out += out.empty() ? "" : " ";
        out += step.data();
    }
    return out;
}

TEST(UnicodeTextTest, DecodesCodePointsAndReportsEachInvalidByteAlone)
{
    const Case<std::string> cases[] = {
        {"empty", "", ""},
        {"ASCII, NUL included", std::string("a\0Z", 3), "U+0061/1 U+0000/1 U+005A/1"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "U+00E9/2 U+20AC/3 U+1F600/4"},
        {"the last code point", "\xF4\x8F\xBF\xBF", "U+10FFFF/4"},
        {"a noncharacter is still a code point", "\xEF\xBF\xBE", "U+FFFE/3"},
        {"letter and combining accent are two code points", "e\xCC\x81", "U+0065/1 U+0301/2"},
        {"stray continuation bytes", "\x80\xBF", "bad:80 bad:BF"},
        {"bytes that never begin a sequence", "\xC0\xC1\xF5\xFF", "bad:C0 bad:C1 bad:F5 bad:FF"},
        {"sequence cut short by a letter",
            "\xC3"
            "a",
            "bad:C3 U+0061/1"},
        {"sequence cut short by the end", "a\xE2\x82", "U+0061/1 bad:E2 bad:82"},
        {"overlong slash", "\xE0\x80\xAF", "bad:E0 bad:80 bad:AF"},
        {"encoded surrogate", "\xED\xA0\x80", "bad:ED bad:A0 bad:80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "bad:F4 bad:90 bad:80 bad:80"},
        {"decoding goes on after a bad byte", "\xFF\xC3\xA9", "bad:FF U+00E9/2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoding(c.text), c.expected);
        // The steps tile the text; an invalid step is one byte and reads as U+FFFD.
        std::string tiled;
        for (const CodePoint codePoint : CodePoints(c.text)) {
            tiled.append(codePoint.bytes);
            if (!codePoint.valid) {
                EXPECT_EQ(codePoint.bytes.size(), 1U);
                EXPECT_EQ(codePoint.value, U'\uFFFD');
            }
        }
        EXPECT_EQ(tiled, c.text);
    }
}

TEST(UnicodeTextTest, LowerCasesEachCodePointAndKeepsInvalidBytes)
{
    const Case<std::string> cases[] = {
        {"empty", "", ""},
        {"ASCII", "Com.Example.APP-2_x", "com.example.app-2_x"},
        {"ASCII punctuation around the letters", "@[`{", "@[`{"},
        {"accented Latin",
            "\xC3\x89"
            "CLAIR \xC3\x9Cn\xC3\xAF"
            "code",
            "\xC3\xA9"
            "clair \xC3\xBCn\xC3\xAF"
            "code"},
        {"Greek, with no final-sigma rule", "\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x83"},
        {"Cyrillic",
            "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90",
            "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
        {"Kelvin sign becomes a k", "\xE2\x84\xAA", "k"},
        {"sharp s has no simple lower-case change",
            "STRA\xC3\x9F"
            "E",
            "stra\xC3\x9F"
            "e"},
        {"full-width letters", "\xEF\xBC\xA1\xEF\xBC\xA2", "\xEF\xBD\x81\xEF\xBD\x82"},
        {"Deseret, four bytes", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
        {"combining accent kept after its letter", "E\xCC\x81", "e\xCC\x81"},
        {"emoji unchanged",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"},
        {"invalid bytes kept as they are", "AB\xFF\xC3(CD\xED\xA0\x80", "ab\xFF\xC3(cd\xED\xA0\x80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnicodeText::lowercased(c.text), c.expected);
        std::string appended = "Prefix/";
        UnicodeText::appendLowercased(appended, c.text);
        EXPECT_EQ(appended, "Prefix/" + c.expected);
    }
}

TEST(UnicodeTextTest, CountsGraphemeClustersAndStrayBytesOneEach)
{
    const Case<std::size_t> cases[] = {
        {"empty", "", 0},
        {"ASCII", "/Library", 8},
        {"precomposed letter", "\xC3\xA9", 1},
        {"letter and combining accent", "e\xCC\x81", 1},
        {"letter and two combining marks", "a\xCC\x81\xCC\xA3", 1},
        {"CR LF", "\r\n", 1},
        {"Hangul syllable from jamo", "\xE1\x84\x80\xE1\x85\xA1", 1},
        {"one flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1},
        {"two flags in a row", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},
        {"family joined by ZWJ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},
        {"skin tone and ZWJ sequence", "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD\xE2\x80\x8D\xF0\x9F\x92\xBB", 1},
        {"two ZWJ sequences",
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9",
            2},
        {"stray bytes", "\xFF\xFE", 2},
        {"stray byte between letters",
            "a\xFF"
            "b",
            3},
        {"truncated sequence then a letter",
            "\xC3"
            "a",
            2},
        {"encoded surrogate", "\xED\xA0\x80", 3},
        {"combining accent after a stray byte stands alone", "\xFF\xCC\x81", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnicodeText::graphemeClusterCount(c.text), c.expected);
    }
}

} // namespace
} // namespace orvik
