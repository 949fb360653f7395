#include "Presentation/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <gtest/gtest.h>

namespace lumidor
{
namespace
{

// A value as Qt's JSON writer writes it, which the command line's documents have always matched.
std::string qtForm(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

std::string qtString(const std::string &bytes)
{
    return qtForm(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

TEST(JsonTextTest, StringsAreEscapedAsBefore)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"\"quoted\" back\\slash /", "\"\\\"quoted\\\" back\\\\slash /\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
        {"\x7f caf\xc3\xa9 \xe2\x80\xa8", "\"\x7f caf\xc3\xa9 \xe2\x80\xa8\""},
        {"bad\xff name", "\"bad\xef\xbf\xbd name\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json::string(c.text), c.expected);
        EXPECT_EQ(json::string(c.text), qtString(c.text));
    }
}

// Every one- and two-byte text, and every four-byte text of the bytes where UTF-8 has its edges,
// come out as Qt writes them.
TEST(JsonTextTest, StringsMatchQtForAllShortByteSequences)
{
    const unsigned char edges[] = {0x00,
        0x09,
        0x1f,
        0x22,
        0x41,
        0x5c,
        0x7f,
        0x80,
        0x8f,
        0x90,
        0x9f,
        0xa0,
        0xbf,
        0xc0,
        0xc1,
        0xc2,
        0xdf,
        0xe0,
        0xe1,
        0xed,
        0xee,
        0xef,
        0xf0,
        0xf4,
        0xf5,
        0xff};
    for (int first = 0; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            std::string text(1, static_cast<char>(first));
            if (second >= 0) {
                text.push_back(static_cast<char>(second));
            }
            ASSERT_EQ(json::string(text), qtString(text)) << first << " " << second;
        }
    }
    for (const unsigned char a : edges) {
        for (const unsigned char b : edges) {
            for (const unsigned char c : edges) {
                for (const unsigned char d : edges) {
                    const std::string text{
                        static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
                    ASSERT_EQ(json::string(text), qtString(text))
                        << int(a) << " " << int(b) << " " << int(c) << " " << int(d);
                }
            }
        }
    }
}

TEST(JsonTextTest, NumbersAreWrittenAsBefore)
{
    struct Case {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {12.25, "12.25"},
        {0.0001, "1e-04"},
        {0.000123, "0.000123"},
        {1.5e-05, "1.5e-05"},
        {1.5e10, "15000000000"},
        {1e15, "1000000000000000"},
        {9.0071e15, "9007100000000000"},
        {9.0072e15, "9.0072e+15"},
        {1e16, "1e+16"},
        {1.2345678901234568e17, "123456789012345680"},
        {-2.5e-300, "-2.5e-300"},
        {std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(json::number(c.value), c.expected);
        EXPECT_EQ(json::number(c.value), qtForm(c.value));
    }
    EXPECT_EQ(json::integer(std::numeric_limits<std::int64_t>::max()), qtForm(std::numeric_limits<qint64>::max()));
    EXPECT_EQ(json::integer(std::numeric_limits<std::int64_t>::min()), qtForm(std::numeric_limits<qint64>::min()));
}

// Doubles of every magnitude and number of digits, drawn from a fixed seed, come out as Qt
// writes them.
TEST(JsonTextTest, NumbersMatchQtAcrossMagnitudes)
{
    std::mt19937_64 random(20240506);
    for (int round = 0; round < 30000; ++round) {
        double value = 0;
        if (round % 3 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
        } else if (round % 3 == 1) {
            const auto digits = static_cast<double>(random() % 100'000'000);
            value = digits * std::pow(10.0, static_cast<double>(random() % 60) - 35.0);
        } else {
            value = static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64)));
        }
        ASSERT_EQ(json::number(value), qtForm(value)) << value;
    }
}

TEST(JsonTextTest, ObjectsSortTheirKeysAndArraysKeepTheirOrder)
{
    json::Object object;
    object.add("ruleID", json::string("r"))
        .add("risk", json::boolean(true))
        .add("Zeta", json::null)
        .add("evidence", json::array({json::integer(2), json::integer(1)}));
    EXPECT_EQ(object.text(), "{\"Zeta\":null,\"evidence\":[2,1],\"risk\":true,\"ruleID\":\"r\"}");
    EXPECT_EQ(json::Object().text(), "{}");
    EXPECT_EQ(json::array({}), "[]");
}

} // namespace
} // namespace lumidor
