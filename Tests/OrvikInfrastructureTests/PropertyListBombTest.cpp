// Hostile property lists that stay within 64 KiB, read on a thread whose stack is only 512 KiB:
// a reader that recursed, expanded shared references or followed a cycle would overflow that
// stack or never return.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/PropertyList/PropertyListReader.h"
#include "PropertyListFixtures.h"

#include <pthread.h>

namespace orvik
{
namespace
{

using PropertyListReader::TextValues;
using testing::BinaryListBuilder;

constexpr std::string_view kKeys[] = {"UDID", "name", "runtime"};
constexpr std::size_t kSmallStack = 512 * 1024;
constexpr std::size_t kMostBytes = 64 * 1024;

struct Case {
    std::string name;
    std::string bytes;
    std::optional<TextValues> expected;
};

// Reads every case on one thread with a small stack; the answers come back in case order.
std::vector<std::optional<TextValues>> readOnSmallStack(const std::vector<Case> &cases)
{
    struct Work {
        const std::vector<Case> *cases;
        std::vector<std::optional<TextValues>> answers;
    } work{&cases, {}};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    EXPECT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
    pthread_t thread{};
    const int created = pthread_create(
        &thread,
        &attributes,
        [](void *argument) -> void * {
            auto *w = static_cast<Work *>(argument);
            for (const Case &test : *w->cases) {
                w->answers.push_back(PropertyListReader::readTextValues(test.bytes, kKeys));
            }
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(created, 0);
    if (created == 0) {
        pthread_join(thread, nullptr);
    }
    return work.answers;
}

// An array object (marker 0xA followed by its count) of 2-byte references.
std::string arrayOf(const std::vector<std::uint16_t> &references)
{
    std::string bytes;
    if (references.size() < 15) {
        bytes.push_back(static_cast<char>(0xA0 | references.size()));
    } else {
        bytes.push_back(static_cast<char>(0xAF));
        bytes.push_back(static_cast<char>(0x11)); // a 2-byte integer count follows
        bytes.push_back(static_cast<char>(references.size() >> 8));
        bytes.push_back(static_cast<char>(references.size() & 0xFF));
    }
    for (const std::uint16_t reference : references) {
        bytes.push_back(static_cast<char>(reference >> 8));
        bytes.push_back(static_cast<char>(reference & 0xFF));
    }
    return bytes;
}

// A top dictionary {"UDID": "u", "name": <bomb>} whose bomb is built from object 3 on by `fill`,
// which receives the index its first object will get.
template<typename Fill>
std::string binaryBomb(Fill fill)
{
    BinaryListBuilder builder;
    const auto udidKey = builder.ascii("UDID"); // 0
    const auto udid = builder.ascii("u"); // 1
    const auto nameKey = builder.ascii("name"); // 2
    const std::size_t bomb = fill(builder, std::size_t{3});
    const auto top = builder.dictionary({{udidKey, udid}, {nameKey, bomb}});
    return builder.build(top);
}

std::string repeated(std::string_view part, std::size_t times)
{
    std::string out;
    out.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out.append(part);
    }
    return out;
}

TEST(PropertyListBombTest, HostileListsWithin64KiBAreAnsweredOnASmallStack)
{
    const TextValues onlyUdid{{"UDID", "u"}};
    std::vector<Case> cases;
    // 12,000 arrays, each holding the next: deep nesting in the binary form.
    cases.push_back({"binary arrays nested 12,000 deep",
        binaryBomb([](BinaryListBuilder &b, std::size_t first) {
            constexpr std::size_t kDepth = 12000;
            for (std::size_t i = 0; i < kDepth; ++i) {
                const auto next = static_cast<std::uint16_t>(i + 1 < kDepth ? first + i + 1 : first + i);
                b.raw(arrayOf({next}));
            }
            return first;
        }),
        onlyUdid});
    // 5,000 arrays, each naming the next one twice: 2^5000 paths through shared references.
    cases.push_back({"binary shared-reference graph of 2^5000 paths",
        binaryBomb([](BinaryListBuilder &b, std::size_t first) {
            constexpr std::size_t kLevels = 5000;
            for (std::size_t i = 0; i < kLevels; ++i) {
                const auto next = static_cast<std::uint16_t>(i + 1 < kLevels ? first + i + 1 : 1);
                b.raw(arrayOf({next, next}));
            }
            return first;
        }),
        onlyUdid});
    cases.push_back({"binary array holding itself",
        binaryBomb([](BinaryListBuilder &b, std::size_t first) {
            b.raw(arrayOf({static_cast<std::uint16_t>(first)}));
            return first;
        }),
        onlyUdid});
    cases.push_back({"binary dictionaries forming a cycle through the top",
        binaryBomb([](BinaryListBuilder &b, std::size_t first) {
            // The bomb is a dictionary whose "name" is the top dictionary (the object after it).
            b.dictionary({{2, first + 1}});
            return first;
        }),
        onlyUdid});
    // The claim is never acted on: a value that is not text is passed over by its marker alone.
    cases.push_back({"binary array claiming 65,535 elements",
        binaryBomb([](BinaryListBuilder &b, std::size_t first) {
            std::string bytes = arrayOf({1});
            bytes = std::string("\xAF\x11\xFF\xFF", 4) + bytes.substr(1);
            b.raw(bytes);
            return first;
        }),
        onlyUdid});
    {
        // Every offset in the table points past the end: offsets that wrap in 2 bytes.
        std::string bytes = binaryBomb([](BinaryListBuilder &b, std::size_t) {
            return b.ascii("x");
        });
        const std::size_t tableAt = bytes.size() - 32 - 2 * 5; // five objects, 2-byte offsets
        for (std::size_t i = tableAt; i < bytes.size() - 32; ++i) {
            bytes[i] = static_cast<char>(0xFF);
        }
        cases.push_back({"binary offsets past the end", bytes, std::nullopt});
    }
    cases.push_back({"XML arrays nested 4,000 deep",
        "<plist><dict><key>UDID</key><string>u</string><key>name</key>" + repeated("<array>", 4000)
            + repeated("</array>", 4000) + "</dict></plist>",
        std::nullopt});
    cases.push_back({"XML with 3,000 wanted keys",
        "<plist><dict>" + repeated("<key>runtime</key><string>r</string>", 1500) + "</dict></plist>",
        std::nullopt});
    cases.push_back({"XML with 5,000 empty dictionaries under a wanted key",
        "<plist><dict><key>UDID</key><string>u</string><key>name</key><array>" + repeated("<dict/>", 5000)
            + "</array></dict></plist>",
        onlyUdid});

    for (const Case &test : cases) {
        ASSERT_LE(test.bytes.size(), kMostBytes) << test.name;
    }
    const std::vector<std::optional<TextValues>> answers = readOnSmallStack(cases);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(answers[i], cases[i].expected);
    }
}

} // namespace
} // namespace orvik
