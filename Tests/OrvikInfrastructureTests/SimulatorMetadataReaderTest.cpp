#include "OrvikInfrastructure/AppleMetadata/SimulatorMetadataReader.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "OrvikInfrastructure/Posix/PosixCalls.h"
#include "PropertyListFixtures.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using testing::binaryDictionary;
using testing::identityOf;
using testing::TempTree;
using testing::xmlDictionary;

constexpr const char *kUuid = "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F";
constexpr const char *kDevices = "Library/Developer/CoreSimulator/Devices";

ObservedLocation locationOf(const std::string &path)
{
    return ObservedLocation{path, identityOf(path)};
}

// A device folder in a fresh home, described by `description`.
struct Device {
    TempTree home;
    std::string folder;

    explicit Device(const std::string &description, const std::string &parent = kDevices)
        : folder(home.makeDirectory(parent + "/" + kUuid))
    {
        home.writeFile(parent + "/" + kUuid + "/device.plist", description);
    }

    [[nodiscard]] std::optional<SimulatorMetadata> read() const
    {
        return SimulatorMetadataReader(home.root()).read(locationOf(folder));
    }
};

std::string repeated(std::string_view part, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// An XML description of exactly `size` bytes (white space after the document).
std::string xmlOfSize(std::size_t size)
{
    std::string list = xmlDictionary({{"UDID", kUuid}, {"name", "Padded"}});
    list.append(size - list.size(), '\n');
    return list;
}

TEST(SimulatorMetadataReaderTest, ReadsNameAndRuntimeWithinTheirLimits)
{
    struct Case {
        const char *name;
        std::string description;
        std::optional<SimulatorMetadata> expected;
    };
    const std::string lowerUuid = "6f1c2d3e-4a5b-4c6d-8e9f-0a1b2c3d4e5f";
    const std::string otherUuid = "6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E50";
    const auto described = [&](const std::string &name, const std::string &runtime) {
        return binaryDictionary({{"UDID", kUuid}, {"name", name}, {"runtime", runtime}});
    };
    const std::string runtime = "com.apple.CoreSimulator.SimRuntime.iOS-17-2";
    const std::string accented = repeated("e\xCC\x81", 120); // 120 characters of two scalars each
    const Case cases[] = {
        {"binary", described("iPhone 15", runtime), SimulatorMetadata{"iPhone 15", runtime}},
        {"XML", xmlDictionary({{"UDID", kUuid}, {"name", "iPad"}}), SimulatorMetadata{"iPad", std::nullopt}},
        {"another writer's binary list",
            testing::independentBinaryList(),
            SimulatorMetadata{"iPhone 15 Pro — Ünï", runtime}},
        {"lower-case UDID",
            binaryDictionary({{"UDID", lowerUuid}, {"name", "n"}}),
            SimulatorMetadata{"n", std::nullopt}},
        {"another device's UDID", binaryDictionary({{"UDID", otherUuid}, {"name", "n"}}), std::nullopt},
        {"UDID that is no UUID", binaryDictionary({{"UDID", "device"}, {"name", "n"}}), std::nullopt},
        {"no UDID", binaryDictionary({{"name", "n"}}), std::nullopt},
        {"UDID that is not text",
            "<plist><dict><key>UDID</key><integer>1</integer><key>name</key><string>n</string></dict></plist>",
            std::nullopt},
        {"not a property list", "UDID = x;", std::nullopt},
        {"empty file", "", std::nullopt},
        {"65,536 bytes", xmlOfSize(65536), SimulatorMetadata{"Padded", std::nullopt}},
        {"65,537 bytes", xmlOfSize(65537), std::nullopt},
        {"120-character name",
            described(std::string(120, 'n'), runtime),
            SimulatorMetadata{std::string(120, 'n'), runtime}},
        {"120 characters of combined letters", described(accented, runtime), SimulatorMetadata{accented, runtime}},
        {"121-character name", described(std::string(121, 'n'), runtime), std::nullopt},
        {"empty name", described("", runtime), std::nullopt},
        {"no name", binaryDictionary({{"UDID", kUuid}, {"runtime", runtime}}), std::nullopt},
        {"line feed in the name", described("iPhone\n15", runtime), std::nullopt},
        {"zero-width joiner in the name", described("iPhone\u200D15", runtime), std::nullopt},
        {"200-character runtime", described("n", std::string(200, 'r')), SimulatorMetadata{"n", std::string(200, 'r')}},
        {"201-character runtime", described("n", std::string(201, 'r')), SimulatorMetadata{"n", std::nullopt}},
        {"empty runtime", described("n", ""), SimulatorMetadata{"n", std::nullopt}},
        {"line feed in the runtime", described("n", "iOS\n17"), SimulatorMetadata{"n", std::nullopt}},
        {"zero-width joiner in the runtime", described("n", "iOS\u200D17"), SimulatorMetadata{"n", std::nullopt}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Device(test.description).read(), test.expected);
    }
}

TEST(SimulatorMetadataReaderTest, ReadsOnlyUuidFoldersDirectlyInsideTheTwoDeviceParents)
{
    const std::string description = binaryDictionary({{"UDID", kUuid}, {"name", "Watch"}});
    struct Case {
        const char *parent;
        bool found;
    };
    const Case cases[] = {
        {kDevices, true},
        {"Library/Developer/XCTestDevices", true},
        {"Library/Developer/CoreSimulator", false},
        {"Library/Developer/CoreSimulator/Devices/Set", false},
        {"Library/Developer/Other", false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.parent);
        const Device device(description, test.parent);
        EXPECT_EQ(device.read().has_value(), test.found);
    }

    // A home given with a trailing "/" names the same parents.
    const Device device(description);
    EXPECT_TRUE(SimulatorMetadataReader(device.home.root() + "/").read(locationOf(device.folder)).has_value());
}

TEST(SimulatorMetadataReaderTest, OpensNothingForAFolderNotNamedByAUuid)
{
    const TempTree home;
    const std::string setFile = home.writeFile(std::string(kDevices) + "/device_set.plist", "x");
    const std::string folder = home.makeDirectory(std::string(kDevices) + "/6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5");
    const SimulatorMetadataReader reader(home.root());
    std::atomic<int> calls{0};
    const posix::ScopedFaultInjection counting([&](posix::Call, std::string_view) {
        ++calls;
        return 0;
    });
    EXPECT_FALSE(reader.read(locationOf(setFile)).has_value());
    EXPECT_FALSE(reader.read(locationOf(folder)).has_value());
    EXPECT_EQ(calls.load(), 0);
}

TEST(SimulatorMetadataReaderTest, RefusesADescriptionThatIsNotAPlainFileAndAReplacedFolder)
{
    const std::string description = binaryDictionary({{"UDID", kUuid}, {"name", "Phone"}});
    const std::string plist = std::string(kDevices) + "/" + kUuid + "/device.plist";
    struct Case {
        const char *name;
        void (*replace)(const TempTree &home, const std::string &plist, const std::string &description);
    };
    const Case cases[] = {
        {"symbolic link",
            [](const TempTree &home, const std::string &path, const std::string &content) {
                home.makeSymlink(path, home.writeFile("elsewhere.plist", content));
            }},
        {"FIFO",
            [](const TempTree &home, const std::string &path, const std::string &) {
                home.makeFifo(path);
            }},
        {"folder",
            [](const TempTree &home, const std::string &path, const std::string &) {
                home.makeDirectory(path);
            }},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const TempTree home;
        const std::string folder = home.makeDirectory(std::string(kDevices) + "/" + kUuid);
        test.replace(home, plist, description);
        EXPECT_FALSE(SimulatorMetadataReader(home.root()).read(locationOf(folder)).has_value());
    }

    // Measured, then moved away and replaced by a new folder of the same name and content.
    const Device device(description);
    const ObservedLocation measured = locationOf(device.folder);
    ASSERT_EQ(std::rename(device.folder.c_str(), device.home.path("moved").c_str()), 0);
    device.home.writeFile(plist, description);
    EXPECT_FALSE(SimulatorMetadataReader(device.home.root()).read(measured).has_value());
    EXPECT_TRUE(SimulatorMetadataReader(device.home.root()).read(locationOf(device.folder)).has_value());
}

TEST(SimulatorMetadataReaderTest, ClosesEveryDescriptorItOpens)
{
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
    const auto count = [&](posix::Call call, std::string_view) {
        if (call == posix::Call::openAt) {
            ++opened;
        } else if (call == posix::Call::close) {
            ++closed;
        }
        return 0;
    };
    const std::string good = binaryDictionary({{"UDID", kUuid}, {"name", "Phone"}});
    const std::string descriptions[] = {good, "", binaryDictionary({{"UDID", kUuid}, {"name", "a\nb"}}), "junk"};
    for (const std::string &description : descriptions) {
        const Device device(description);
        opened = 0;
        closed = 0;
        {
            const posix::ScopedFaultInjection counting(count);
            (void)device.read();
        }
        EXPECT_GT(opened.load(), 0);
        EXPECT_EQ(opened.load(), closed.load());
    }
}

} // namespace
} // namespace orvik
