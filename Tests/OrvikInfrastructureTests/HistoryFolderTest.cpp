/*
 * Tests the byte format of saved history records and the folder that stores them. The codec tests
 * get their bytes in two ways: by encoding a sample record and then spoiling the result, or by
 * laying out raw fields with Fields and wrapping them with fileWithFields, so that the header and
 * the compression are accepted and only the fields are judged. The folder tests work in a
 * temporary tree and pass in the function that reports free space, so each test chooses the answer
 * to the space check. Because sampleRecord gives equal records for equal arguments, a loaded
 * record can be compared with a freshly built one.
 */
#include "OrvikInfrastructure/Posix/HistoryFolder.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/History/HistoryRecordCodec.h"
#include "ScopedEnvironment.h"
#include "TempTree.h"

#include <zlib.h>

namespace orvik
{
namespace
{

using testing::TempTree;

constexpr std::int64_t kPlenty = std::int64_t{1} << 40;

// The result depends on the arguments alone, so a test can rebuild a record instead of keeping it.
// The second sets both the time and the partial flag: 5 gives a partial record, 2 a complete one.
HistoryRecord sampleRecord(int second, std::size_t items = 3)
{
    HistoryRecord record;
    // The extra 250 milliseconds make a round trip fail if the time is cut to whole seconds.
    record.createdAt = TimePoint(std::chrono::seconds(1'700'000'000 + second)) + std::chrono::milliseconds(250);
    record.profile = Profile::linuxOS;
    record.user = "/home/ada";
    record.places = {"/home/ada", "/var/cache"};
    record.volume = VolumeSnapshot(1000, 400);
    record.foundBytes = 12345;
    record.isPartial = second % 2 == 1;
    // Item 0 has size 0, and rule names repeat after seven items while paths stay distinct. Item 8
    // is linux.cache.1 with path app-8 and the numbers 8000, 4000 and 8.
    for (std::size_t index = 0; index < items; ++index) {
        const auto size = static_cast<std::int64_t>(index) * 1000;
        record.items.push_back({"linux.cache." + std::to_string(index % 7),
            "/home/ada/.cache/app-" + std::to_string(index),
            size,
            size / 2,
            static_cast<std::int64_t>(index)});
    }
    return record;
}

// A folder that can't be opened gives an empty set, so a missing folder and an empty one look the
// same here. Hidden names are included, which lets the tests count leftover temporary files too.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *listing = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        ::closedir(listing);
    }
    return names;
}

// A file that can't be opened reads as an empty string, so comparing with known text also shows
// that the file still exists.
std::string contentOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file of the current version around `fields`, compressed as a record's are.
std::vector<unsigned char> fileWithFields(const std::vector<unsigned char> &fields)
{
    // The layout is the magic bytes, four bytes of version, eight bytes giving the length of the
    // uncompressed fields, then the compressed stream. Both numbers are written lowest byte first.
    std::vector<unsigned char> bytes(HistoryRecordCodec::kMagic.begin(), HistoryRecordCodec::kMagic.end());
    for (int index = 0; index < 4; ++index) {
        bytes.push_back(static_cast<unsigned char>(HistoryRecordCodec::kVersion >> (8 * index)));
    }
    for (int index = 0; index < 8; ++index) {
        bytes.push_back(static_cast<unsigned char>(std::uint64_t{fields.size()} >> (8 * index)));
    }
    // compressBound gives the largest size the stream could need, and compress2 then replaces it
    // with the size actually used. Only that many bytes are appended, because the decoder refuses
    // anything that follows the stream.
    uLongf size = compressBound(static_cast<uLong>(fields.size()));
    std::vector<unsigned char> compressed(size);
    compress2(compressed.data(), &size, fields.data(), fields.size(), Z_DEFAULT_COMPRESSION);
    bytes.insert(bytes.end(), compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(size));
    return bytes;
}

// Little-endian fields as a record lays them out.
class Fields
{
public:
    // Writes the low bytes of the value, lowest first, so integer(1000, 4) appends E8 03 00 00.
    // Returning the object itself lets a whole record be written as one chain of calls.
    Fields &integer(std::uint64_t value, int bytes = 8)
    {
        for (int index = 0; index < bytes; ++index) {
            m_bytes.push_back(static_cast<unsigned char>(value >> (8 * index)));
        }
        return *this;
    }
    // A text is its length in four bytes followed by the characters, with no terminator: "rule"
    // takes eight bytes. A test can write a false length by calling integer directly.
    Fields &text(std::string_view value)
    {
        integer(value.size(), 4);
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        return *this;
    }
    // Time, profile, flags, volume, found bytes, user and one place: all but the items.
    static Fields head(std::uint64_t time = 0, std::uint64_t profile = 1, std::uint64_t found = 0)
    {
        Fields fields;
        // The order and widths must match what the decoder reads, or every case built on this
        // would fail for the wrong reason. The head takes 64 bytes: 34 for the numbers, 13 for the
        // user, 4 for the count of places and 13 for the one place.
        fields.integer(time).integer(profile, 1).integer(0, 1).integer(0).integer(0).integer(found);
        fields.text("/home/ada").integer(1, 4).text("/home/ada");
        return fields;
    }
    [[nodiscard]] const std::vector<unsigned char> &bytes() const { return m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

TEST(HistoryRecordCodecTest, RefusesFieldsNoRecordHas)
{
    // As an unsigned number this is eight FF bytes, which read back as -1 when taken as signed.
    const std::uint64_t negative = static_cast<std::uint64_t>(std::int64_t{-1});
    struct Case {
        const char *name;
        std::vector<unsigned char> fields;
        const char *message;
    };
    // Each case departs from the intact one in a single respect, so its message can be put down to
    // that change. The last case claims 99 bytes of text where 24 follow, and expects to be called
    // cut short, not to fail on the item count.
    const Case cases[] = {
        {"intact", Fields::head().integer(0, 4).bytes(), ""},
        // Further than any clock reaches, whether its ticks are nanoseconds (to the year 2262)
        // or microseconds (libc++).
        {"time past the clock",
            Fields::head(static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())).integer(0, 4).bytes(),
            "damaged: an impossible time"},
        {"unknown profile", Fields::head(0, 7).integer(0, 4).bytes(), "damaged: an unknown profile"},
        {"negative size", Fields::head(0, 1, negative).integer(0, 4).bytes(), "damaged: a negative size"},
        {"more items than bytes", Fields::head().integer(1000, 4).bytes(), "damaged: a count larger than the file"},
        {"bytes after the items",
            Fields::head().integer(0, 4).integer(0, 1).bytes(),
            "damaged: bytes after the last item"},
        {"text past the end",
            Fields::head().integer(1, 4).text("rule").integer(99, 4).integer(0).integer(0).integer(0).bytes(),
            "damaged: cut short"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = HistoryRecordCodec::decode(fileWithFields(c.fields));
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(std::holds_alternative<HistoryRecord>(decoded));
        } else {
            // Must be an ASSERT: std::get on the next line throws if the decoder accepted the
            // bytes.
            ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
            EXPECT_EQ(std::get<std::string>(decoded), c.message);
        }
    }
}

TEST(HistoryRecordCodecTest, ARecordReadsBackAsWritten)
{
    // Covers no items, one item in a partial record, and 500 items.
    for (const HistoryRecord &record : {sampleRecord(0, 0), sampleRecord(1, 1), sampleRecord(2, 500)}) {
        const auto bytes = HistoryRecordCodec::encode(record);
        const auto decoded = HistoryRecordCodec::decode(bytes);
        // The streamed text is evaluated only when the assertion fails, and by then the variant
        // holds the message, so std::get doesn't throw.
        ASSERT_TRUE(std::holds_alternative<HistoryRecord>(decoded)) << std::get<std::string>(decoded);
        EXPECT_EQ(std::get<HistoryRecord>(decoded), record);
    }
    HistoryRecord noVolume = sampleRecord(0);
    // The volume is optional, so its absence has to survive the round trip as well.
    noVolume.volume.reset();
    EXPECT_EQ(std::get<HistoryRecord>(HistoryRecordCodec::decode(HistoryRecordCodec::encode(noVolume))), noVolume);
}

TEST(HistoryRecordCodecTest, TellsWhyBytesAreNotARecord)
{
    const std::vector<unsigned char> good = HistoryRecordCodec::encode(sampleRecord(0, 20));
    struct Case {
        const char *name;
        std::vector<unsigned char> bytes;
        const char *message;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a history record"});
    const std::string text = "{\"categories\":[]}";
    cases.push_back({"foreign", {text.begin(), text.end()}, "not a history record"});
    // Twenty bytes are enough to pass as a history record but not to hold one. The next case loses
    // only its last five bytes, so it gets as far as decompression and fails there with a
    // different message.
    cases.push_back({"header only", {good.begin(), good.begin() + 20}, "damaged: cut short"});
    cases.push_back({"cut short", {good.begin(), good.end() - 5}, "damaged: the compressed data is broken"});
    auto trailing = good;
    // The stream itself is complete here; one extra byte after it is enough for a refusal.
    trailing.push_back(0);
    cases.push_back({"bytes after the stream", trailing, "damaged: the compressed data is broken"});
    auto newer = good;
    // The lowest byte of the version comes straight after the magic, so this turns the version
    // into the 2 that the message quotes.
    newer[HistoryRecordCodec::kMagic.size()] = 2;
    cases.push_back({"newer version", newer, "written by another version (2)"});
    auto huge = good;
    // Skips the magic, the four version bytes and seven of the eight length bytes to reach the
    // highest one. The claimed length becomes about 9 * 10^18 bytes, which has to be refused from
    // the header, before the data is looked at.
    huge[HistoryRecordCodec::kMagic.size() + 4 + 7] = 0x7f;
    cases.push_back({"impossible size", huge, "damaged: an impossible size"});
    auto flipped = good;
    // XOR with a nonzero value is sure to change the byte, whereas storing a constant might match
    // what was there.
    flipped[flipped.size() / 2 + 12] ^= 0x55;
    cases.push_back({"flipped byte", flipped, "damaged: the compressed data is broken"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = HistoryRecordCodec::decode(c.bytes);
        ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
        EXPECT_EQ(std::get<std::string>(decoded), c.message);
    }
}

TEST(HistoryFolderTest, KeepsRecordsNewestFirstInAPrivateFolder)
{
    const TempTree tree;
    const std::string folder = tree.path("state/lumidor/history");
    HistoryFolder history(folder, [](const std::string &) {
        return kPlenty;
    });

    // Saved out of time order, so newest first can't come from the order of saving.
    for (int second : {5, 1, 3}) {
        ASSERT_EQ(history.save(sampleRecord(second), 30).result, HistorySaving::saved);
    }

    // The mask 07777 also covers the set-id and sticky bits. The parent folder, which save had to
    // create as well, must be just as private.
    EXPECT_EQ(testing::statusOf(folder).st_mode & 07777, 0700U);
    EXPECT_EQ(testing::statusOf(tree.path("state/lumidor")).st_mode & 07777, 0700U);
    const StoredHistory stored = history.load();
    EXPECT_TRUE(stored.messages.empty());
    ASSERT_EQ(stored.records.size(), 3U);
    EXPECT_EQ(stored.records[0], sampleRecord(5));
    EXPECT_EQ(stored.records[2], sampleRecord(1));
    for (const std::string &name : namesIn(folder)) {
        EXPECT_TRUE(name.starts_with("check-") && name.ends_with(".lumidor-history")) << name;
        EXPECT_EQ(testing::statusOf(folder + "/" + name).st_mode & 0777, 0600U);
    }
    // Two checks in the same millisecond are two records.
    ASSERT_EQ(history.save(sampleRecord(5), 30).result, HistorySaving::saved);
    EXPECT_EQ(history.load().records.size(), 4U);
}

TEST(HistoryFolderTest, RemovesOnlyTheOldestIntactRecordsBeyondTheNumberKept)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("history");
    tree.writeFile("history/notes.txt", "mine");
    // The name carries a date older than the samples, so removal by name alone would take this
    // file first. It isn't an intact record, so it must neither be removed nor use up one of the
    // four places.
    tree.writeFile("history/check-19990101T000000.000Z.lumidor-history", "damaged");
    HistoryFolder history(folder, [](const std::string &) {
        return kPlenty;
    });

    // With four kept, the fifth save drops record 0 and the sixth drops record 1. Records 2 to 5
    // remain, so the last one loaded is 2.
    for (int second = 0; second < 6; ++second) {
        ASSERT_EQ(history.save(sampleRecord(second), 4).result, HistorySaving::saved);
    }

    const StoredHistory stored = history.load();
    ASSERT_EQ(stored.records.size(), 4U);
    EXPECT_EQ(stored.records.back(), sampleRecord(2));
    EXPECT_EQ(contentOf(folder + "/notes.txt"), "mine");
    EXPECT_EQ(contentOf(folder + "/check-19990101T000000.000Z.lumidor-history"), "damaged");
    // Four records and the two files that were there before.
    EXPECT_EQ(namesIn(folder).size(), 6U);
}

TEST(HistoryFolderTest, WritesNothingBelowTheReserve)
{
    const TempTree tree;
    const std::string folder = tree.path("state/lumidor/history");
    std::string asked;
    HistoryFolder history(folder, [&](const std::string &path) {
        asked = path;
        // One byte short of the reserve, the closest value that must still be refused.
        return std::optional<std::int64_t>(kHistoryReserveBytes - 1);
    });

    const HistorySaveOutcome outcome = history.save(sampleRecord(0), 30);

    EXPECT_EQ(outcome.result, HistorySaving::notEnoughSpace);
    // None of the folders on the path exist yet, so free space is asked of the nearest ancestor
    // that does, the root of the tree.
    EXPECT_EQ(asked, tree.root());
    // The refusal comes before any folder is created, so not even the parents are left behind.
    EXPECT_TRUE(namesIn(tree.root()).empty());
    // When free space can't be determined, saving is refused just as if there were too little.
    HistoryFolder unknownSpace(folder, [](const std::string &) {
        return std::optional<std::int64_t>();
    });
    EXPECT_EQ(unknownSpace.save(sampleRecord(0), 30).result, HistorySaving::notEnoughSpace);
}

TEST(HistoryFolderTest, SkipsDamagedCutShortAndForeignFilesWithAMessageAndKeepsThem)
{
    const TempTree tree;
    const std::string folder = tree.makeDirectory("history");
    HistoryFolder history(folder, [](const std::string &) {
        return kPlenty;
    });
    ASSERT_EQ(history.save(sampleRecord(0, 50), 30).result, HistorySaving::saved);
    // The folder held nothing before the save, so its only name is that of the new record.
    const std::string intact = *namesIn(folder).begin();
    const std::string bytes = contentOf(folder + "/" + intact);
    tree.writeFile("history/check-a.lumidor-history", bytes.substr(0, bytes.size() / 2));
    std::string flipped = bytes;
    flipped[40] = static_cast<char>(flipped[40] ^ 0x20);
    tree.writeFile("history/check-b.lumidor-history", flipped);
    tree.writeFile("history/photo.jpg", "\xff\xd8\xff\xe0");
    tree.makeDirectory("history/folder");
    // The target is an intact record, so following the link would load the same record twice. The
    // link is reported as foreign instead.
    tree.makeSymlink("history/link", folder + "/" + intact);
    tree.writeFile("history/.check-123456", bytes.substr(0, 10)); // a write cut short

    const StoredHistory stored = history.load();

    ASSERT_EQ(stored.records.size(), 1U);
    EXPECT_EQ(stored.records.front(), sampleRecord(0, 50));
    // Messages come in order of name. The unfinished hidden file gives none, though it stays in
    // the folder and is one of the seven names counted below.
    EXPECT_EQ(stored.messages,
        (std::vector<std::string>{"check-a.lumidor-history: damaged: the compressed data is broken",
            "check-b.lumidor-history: damaged: the compressed data is broken",
            "folder: not a history record",
            "link: not a history record",
            "photo.jpg: not a history record"}));
    EXPECT_EQ(namesIn(folder).size(), 7U);
}

TEST(HistoryFolderTest, ForgettingRemovesTheFolderAndNothingElse)
{
    const TempTree tree;
    const std::string folder = tree.path("lumidor/history");
    tree.writeFile("outside.txt", "keep");
    // A neighbour in the parent folder, to show that forgetting stops at the history folder
    // itself.
    tree.writeFile("lumidor/settings.conf", "keep");
    HistoryFolder history(folder, [](const std::string &) {
        return kPlenty;
    });
    ASSERT_EQ(history.save(sampleRecord(0), 30).result, HistorySaving::saved);
    // A link inside points out of the folder: the link goes, not what it points to.
    tree.makeSymlink("lumidor/history/elsewhere", tree.root());

    EXPECT_TRUE(history.forget());

    EXPECT_EQ(namesIn(tree.root()), (std::set<std::string>{"lumidor", "outside.txt"}));
    EXPECT_EQ(namesIn(tree.path("lumidor")), std::set<std::string>{"settings.conf"});
    // Loading after the folder is gone gives an empty history without a message, so a missing
    // folder isn't treated as an error.
    EXPECT_TRUE(history.load().records.empty());
    EXPECT_TRUE(history.load().messages.empty());
}

TEST(HistoryFolderTest, LivesInTheUsersStateFolder)
{
#if defined(__APPLE__)
    EXPECT_EQ(HistoryFolder::defaultPath("/Users/ada"), "/Users/ada/Library/Application Support/Lumidor/History");
#else
    {
        // An absolute path in the variable replaces the default base. The enclosing braces end
        // this setting before the loop below makes its own.
        const testing::ScopedEnvironment state("XDG_STATE_HOME", "/srv/state");
        EXPECT_EQ(HistoryFolder::defaultPath("/home/ada"), "/srv/state/lumidor/history");
    }
    // An empty or relative value counts as not set, so the path falls back to the folder under the
    // home directory.
    for (const char *ignored : {"", "relative/state"}) {
        const testing::ScopedEnvironment state("XDG_STATE_HOME", std::string(ignored));
        EXPECT_EQ(HistoryFolder::defaultPath("/home/ada"), "/home/ada/.local/state/lumidor/history");
    }
    const testing::ScopedEnvironment state("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(HistoryFolder::defaultPath("/home/ada"), "/home/ada/.local/state/lumidor/history");
#endif
}

} // namespace
} // namespace orvik
