#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertyListFixtures.h"

namespace orvik
{
namespace
{

using PropertyListReader::TextValues;
using testing::binaryDictionary;
using testing::BinaryListBuilder;
using testing::xmlDictionary;

constexpr std::string_view kKeys[] = {"UDID", "name", "runtime"};

std::optional<TextValues> read(const std::string &bytes)
{
    return PropertyListReader::readTextValues(bytes, kKeys);
}

std::string repeated(std::string_view part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// A top dictionary whose "name" holds a string `depth` elements deep, counting from <plist>.
std::string xmlNestedTo(int depth)
{
    const int arrays = depth - 3;
    return "<plist><dict><key>UDID</key><string>u</string><key>name</key>" + repeated("<array>", arrays)
        + "<string>deep</string>" + repeated("</array>", arrays) + "</dict></plist>";
}

TEST(PropertyListReaderTest, ReadsTheTextValuesOfWantedKeysInBothForms)
{
    struct Case {
        const char *name;
        std::string bytes;
        TextValues expected;
    };
    BinaryListBuilder circular;
    const auto nameKey = circular.ascii("name");
    const auto udidKey = circular.ascii("UDID");
    const auto udid = circular.ascii("u");
    circular.dictionary({{nameKey, 3}, {udidKey, udid}}); // "name" names the dictionary itself
    const Case cases[] = {
        {"binary, ASCII",
            binaryDictionary({{"UDID", "u"}, {"other", "x"}, {"name", "Phone"}}),
            {{"UDID", "u"}, {"name", "Phone"}}},
        {"binary, UTF-16 with a pair of surrogates and an empty value",
            binaryDictionary({{"name", "Ünï 😀"}, {"runtime", ""}}),
            {{"name", "Ünï 😀"}, {"runtime", ""}}},
        {"binary, long counts", binaryDictionary({{"name", std::string(300, 'n')}}), {{"name", std::string(300, 'n')}}},
        {"binary from another writer: numbers, arrays and nested dictionaries are passed over",
            testing::independentBinaryList(),
            {{"UDID", "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F"},
                {"name", "iPhone 15 Pro — Ünï"},
                {"runtime", "com.apple.CoreSimulator.SimRuntime.iOS-17-2"}}},
        {"binary, a value naming its own dictionary is not text", circular.build(3), {{"UDID", "u"}}},
        {"XML with the usual document type",
            xmlDictionary({{"name", "Phone"}, {"runtime", ""}}),
            {{"name", "Phone"}, {"runtime", ""}}},
        {"XML, entities, character references and CDATA",
            xmlDictionary({{"name", "A &amp; B &#x1F600; <![CDATA[<x>]]>"}, {"UDID", "&lt;u&gt;"}}),
            {{"name", "A & B 😀 <x>"}, {"UDID", "<u>"}}},
        {"XML, other values and nested keys are passed over",
            "<plist><dict><key>UDID</key><integer>3</integer><key>tags</key><array><string>a</string></array>"
            "<key>nested</key><dict><key>name</key><string>inner</string></dict><key>runtime</key><true/>"
            "<key>name</key><string>outer</string></dict></plist>",
            {{"name", "outer"}}},
        {"XML, 64 elements deep", xmlNestedTo(64), {{"UDID", "u"}}},
        {"XML, a dictionary as the root element",
            "<dict><key>name</key><string>bare</string></dict>",
            {{"name", "bare"}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<TextValues> values = read(test.bytes);
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(*values, test.expected);
    }
}

TEST(PropertyListReaderTest, RefusesDamagedOrHostileBinaryLists)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::string sound = binaryDictionary({{"name", "Phone"}});
    ASSERT_TRUE(read(sound).has_value());
    // The trailer's fields from the end: table offset at -8, top object at -16, object count at -24,
    // reference width at -25, offset width at -26.
    const auto withTrailer = [&](std::size_t fromEnd, std::size_t width, std::uint64_t value) {
        std::string bytes = sound;
        for (std::size_t i = 0; i < width; ++i) {
            bytes[bytes.size() - fromEnd + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
        }
        return bytes;
    };
    const auto oneDictionary = [](auto &&fill) {
        BinaryListBuilder builder;
        return fill(builder);
    };

    const Case cases[] = {
        {"empty", ""},
        {"header only", "bplist00"},
        {"another version", "bplist01" + sound.substr(8)},
        {"last byte cut off", sound.substr(0, sound.size() - 1)},
        {"table offset that wraps", withTrailer(8, 8, 0xFFFFFFFFFFFFFFF0u)},
        {"table offset inside the trailer", withTrailer(8, 8, sound.size() - 20)},
        {"table offset inside the header", withTrailer(8, 8, 4)},
        {"huge object count", withTrailer(24, 8, std::uint64_t{1} << 63)},
        {"top object out of range", withTrailer(16, 8, 3)},
        {"offset width 0", withTrailer(26, 1, 0)},
        {"offset width 9", withTrailer(26, 1, 9)},
        {"reference width 0", withTrailer(25, 1, 0)},
        {"object offset into the offset table", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii("name");
             b.dictionary({{key, key}});
             std::string bytes = b.build(1);
             bytes[bytes.size() - 32 - 2 + 1] = static_cast<char>(bytes.size() - 36); // the table itself
             return bytes;
         })},
        {"dictionary count of 2^62", oneDictionary([](BinaryListBuilder &b) {
             return b.build(b.raw(std::string("\xDF\x13\x40\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12)));
         })},
        {"dictionary count that is not an integer", oneDictionary([](BinaryListBuilder &b) {
             return b.build(b.raw(std::string("\xDF\x51x\x00\x00", 5)));
         })},
        {"key string of 2^40 units", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.raw(std::string("\x5F\x13\x00\x00\x01\x00\x00\x00\x00\x00name", 14));
             return b.build(b.dictionary({{key, key}}));
         })},
        {"key reference out of range", oneDictionary([](BinaryListBuilder &b) {
             const auto value = b.ascii("v");
             return b.build(b.dictionary({{7, value}}));
         })},
        {"value reference out of range", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii("name");
             return b.build(b.dictionary({{key, 0xFFFF}}));
         })},
        {"key that is a number", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.integer(1);
             return b.build(b.dictionary({{key, key}}));
         })},
        {"top object that is text", oneDictionary([](BinaryListBuilder &b) {
             return b.build(b.ascii("name"));
         })},
        {"one key object named 10,000 times (shared references)", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii(std::string(5000, 'k'));
             std::vector<std::pair<std::uint64_t, std::uint64_t>> entries(10000, {key, key});
             return b.build(b.dictionary(std::move(entries)));
         })},
        {"a wanted key given twice", binaryDictionary({{"name", "a"}, {"name", "b"}})},
        {"unpaired high surrogate in a wanted value", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii("name");
             const auto value = b.utf16(u"a\xD800");
             return b.build(b.dictionary({{key, value}}));
         })},
        {"unpaired low surrogate in a wanted value", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii("name");
             const auto value = b.utf16(u"\xDC00z");
             return b.build(b.dictionary({{key, value}}));
         })},
        {"byte outside ASCII in an ASCII string", oneDictionary([](BinaryListBuilder &b) {
             const auto key = b.ascii("name");
             const auto value = b.raw("\x52\xC3\xA9");
             return b.build(b.dictionary({{key, value}}));
         })},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(read(test.bytes).has_value());
    }
}

TEST(PropertyListReaderTest, RefusesMalformedOrHostileXml)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::string billionLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY a \"aaaaaaaaaa\">\n"
                                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                                      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                                      "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                                      "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n]>\n"
                                      "<plist><dict><key>name</key><string>&h;</string></dict></plist>";
    const Case cases[] = {
        {"not XML", "name = Phone;"},
        {"cut off", xmlDictionary({{"name", "Phone"}}).substr(0, 60)},
        {"top object that is an array", "<plist><array><string>name</string></array></plist>"},
        {"empty plist", "<plist/>"},
        {"two top objects", "<plist><dict/><dict/></plist>"},
        {"key without value", "<plist><dict><key>name</key></dict></plist>"},
        {"value without key", "<plist><dict><string>Phone</string></dict></plist>"},
        {"two keys in a row", "<plist><dict><key>a</key><key>name</key><string>x</string></dict></plist>"},
        {"element inside a string", "<plist><dict><key>name</key><string>a<b/></string></dict></plist>"},
        {"unknown element", "<plist><dict><key>name</key><text>Phone</text></dict></plist>"},
        {"a wanted key given twice",
            "<plist><dict><key>name</key><string>a</string><key>name</key><string>b</string></dict></plist>"},
        {"internal subset", "<!DOCTYPE plist [ ]><plist><dict/></plist>"},
        {"external entity",
            "<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
            "<plist><dict><key>name</key><string>&x;</string></dict></plist>"},
        {"unknown entity", "<plist><dict><key>name</key><string>&x;</string></dict></plist>"},
        {"billion laughs", billionLaughs},
        {"65 elements deep", xmlNestedTo(65)},
        {"10,000 elements deep", xmlNestedTo(10000)},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(read(test.bytes).has_value());
    }
}

} // namespace
} // namespace orvik
