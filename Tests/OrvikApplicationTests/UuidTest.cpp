#include "OrvikApplication/Text/Uuid.h"

#include <string>

#include <gtest/gtest.h>

namespace orvik
{
namespace
{

TEST(UuidTest, ReadsTheStandardFormInEitherLetterCase)
{
    const Uuid spelled{0x6F, 0x1C, 0x2D, 0x3E, 0x4A, 0x5B, 0x4C, 0x6D, 0x8E, 0x9F, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    Uuid allOnes{};
    allOnes.fill(0xFF);
    struct Case {
        std::string text;
        Uuid expected;
    };
    const Case cases[] = {
        {"6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F", spelled},
        {"6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f", spelled},
        {"6f1C2d3E-4a5B-4c6D-8e9F-0a1B2c3D4e5F", spelled},
        {"00000000-0000-0000-0000-000000000000", Uuid{}},
        {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", allOnes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseUuid(c.text), c.expected);
    }
}

TEST(UuidTest, RefusesEveryOtherText)
{
    struct Case {
        const char *name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one digit short", "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5"},
        {"one digit more", "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F0"},
        {"no dashes", "6F1C2D3E4A5B4C6D8E9F0A1B2C3D4E5F"},
        {"a dash moved", "6F1C2D3-E4A5B-4C6D-8E9F-0A1B2C3D4E5F"},
        {"a digit where a dash belongs", "6F1C2D3E04A5B-4C6D-8E9F-0A1B2C3D4E5F"},
        {"a letter that is no hexadecimal digit", "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5G"},
        {"braces", "{6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E}"},
        {"surrounding space", " 6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E "},
        {"a name", "Simulator support file with a long name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseUuid(c.text), std::nullopt);
    }
}

} // namespace
} // namespace orvik
