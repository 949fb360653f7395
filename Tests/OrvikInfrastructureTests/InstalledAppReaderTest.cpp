#include "OrvikInfrastructure/AppleMetadata/InstalledAppReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PropertyListFixtures.h"
#include "Support/TempTree.h"

namespace orvik
{
namespace
{

using testing::binaryDictionary;
using testing::TempTree;
using testing::xmlDictionary;
using Applications = InstalledAppReader::Applications;

// A bundle at `relative` with an XML Contents/Info.plist of the given identifier and name.
void makeBundle(const TempTree &tree, const std::string &relative, const std::string &identifier)
{
    tree.writeFile(relative + "/Contents/Info.plist",
        xmlDictionary({{"CFBundleIdentifier", identifier}, {"CFBundleName", identifier + " name"}}));
}

AppIdentity app(const std::string &identifier, const std::string &name)
{
    return AppIdentity{identifier, name, std::nullopt};
}

TEST(InstalledAppReaderTest, FindsApplicationsDownToTheThirdLevelWithoutEnteringBundlesOrLinks)
{
    const TempTree tree;
    makeBundle(tree, "Applications/Direct.app", "com.example.direct");
    makeBundle(tree, "Applications/Utilities/Terminal.app", "com.example.terminal");
    makeBundle(tree, "Applications/A/B/Tool.app", "com.example.tool");
    makeBundle(tree, "Applications/A/B/C/Deep.app", "com.example.deep");
    makeBundle(tree, "Applications/Shout.APP", "com.example.shout");
    makeBundle(tree, "Applications/.Hidden.app", "com.example.hidden");
    makeBundle(tree, "Applications/.folder/InHidden.app", "com.example.in-hidden");
    makeBundle(tree, "Applications/Outer.app/Contents/Inner.app", "com.example.inner");
    tree.writeFile(
        "Applications/Outer.app/Contents/Info.plist", xmlDictionary({{"CFBundleIdentifier", "com.example.outer"}}));
    makeBundle(tree, "Elsewhere/Linked.app", "com.example.linked");
    makeBundle(tree, "Elsewhere/Folder/Behind.app", "com.example.behind");
    tree.makeSymlink("Applications/Linked.app", tree.path("Elsewhere/Linked.app"));
    tree.makeSymlink("Applications/LinkedFolder", tree.path("Elsewhere/Folder"));
    tree.writeFile(
        "Elsewhere/Contents/Info.plist", xmlDictionary({{"CFBundleIdentifier", "com.example.linked-contents"}}));
    tree.makeDirectory("Applications/LinkedContents.app");
    tree.makeSymlink("Applications/LinkedContents.app/Contents", tree.path("Elsewhere/Contents"));
    tree.writeFile("Applications/Flat.app/Info.plist",
        binaryDictionary({{"CFBundleIdentifier", "com.example.flat"}, {"CFBundleName", "Flat"}}));
    tree.writeFile("Applications/File.app", xmlDictionary({{"CFBundleIdentifier", "com.example.file"}}));
    tree.writeFile("Applications/NoIdentifier.app/Contents/Info.plist", xmlDictionary({{"CFBundleName", "x"}}));
    tree.writeFile("Applications/EmptyIdentifier.app/Contents/Info.plist", xmlDictionary({{"CFBundleIdentifier", ""}}));
    tree.writeFile("Applications/Damaged.app/Contents/Info.plist", "<plist><dict><key>CFBundleIdentifier</key>");
    tree.makeDirectory("Applications/Empty.app");

    // 1 MiB exactly is read; one byte more is not (padding after the document is plain white space).
    const std::string big = xmlDictionary({{"CFBundleIdentifier", "com.example.big"}});
    tree.writeFile("Applications/Big.app/Contents/Info.plist", big + std::string((1u << 20) - big.size(), ' '));
    const std::string huge = xmlDictionary({{"CFBundleIdentifier", "com.example.huge"}});
    tree.writeFile("Applications/Huge.app/Contents/Info.plist", huge + std::string((1u << 20) + 1 - huge.size(), ' '));

    const Applications expected{
        {"com.example.direct", app("com.example.direct", "com.example.direct name")},
        {"com.example.terminal", app("com.example.terminal", "com.example.terminal name")},
        {"com.example.tool", app("com.example.tool", "com.example.tool name")},
        {"com.example.shout", app("com.example.shout", "com.example.shout name")},
        {"com.example.outer", app("com.example.outer", "Outer")},
        {"com.example.flat", app("com.example.flat", "Flat")},
        {"com.example.big", app("com.example.big", "Big")},
    };
    EXPECT_EQ(InstalledAppReader().readApplications({tree.path("Applications")}), expected);
}

TEST(InstalledAppReaderTest, ChoosesTheDisplayName)
{
    struct Case {
        const char *name;
        std::string list;
        std::string expected;
    };
    const std::string id = "<key>CFBundleIdentifier</key><string>com.example.app</string>";
    const Case cases[] = {
        {"display name first",
            xmlDictionary({{"CFBundleIdentifier", "com.example.app"},
                {"CFBundleName", "Name"},
                {"CFBundleDisplayName", "Shown"}}),
            "Shown"},
        {"bundle name second",
            binaryDictionary({{"CFBundleIdentifier", "com.example.app"}, {"CFBundleName", "Name"}}),
            "Name"},
        {"folder name last", xmlDictionary({{"CFBundleIdentifier", "com.example.app"}}), "My Tool"},
        {"empty display name kept",
            xmlDictionary(
                {{"CFBundleIdentifier", "com.example.app"}, {"CFBundleDisplayName", ""}, {"CFBundleName", "Name"}}),
            ""},
        {"a display name that is not text is passed over",
            "<plist><dict>" + id
                + "<key>CFBundleDisplayName</key><integer>1</integer><key>CFBundleName</key><string>Name</string></"
                  "dict></plist>",
            "Name"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const TempTree tree;
        tree.writeFile("Applications/My Tool.app/Contents/Info.plist", test.list);
        const Applications found = InstalledAppReader().readApplications({tree.path("Applications")});
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.at("com.example.app"), app("com.example.app", test.expected));
    }
}

TEST(InstalledAppReaderTest, KeysByLowerCaseIdentifierAndLetsLaterFoldersWin)
{
    const TempTree tree;
    makeBundle(tree, "Applications/Tool.app", "com.example.tool");
    makeBundle(tree, "Applications/Other.app", "com.example.other");
    makeBundle(tree, "System/Tool.app", "com.Example.TOOL");
    makeBundle(tree, "home/Applications/Mine.app", "com.Example.Tool");
    const Applications found = InstalledAppReader().readApplications(
        {tree.path("Applications"), tree.path("System"), tree.path("missing"), tree.path("home/Applications")});
    const Applications expected{
        {"com.example.tool", app("com.Example.Tool", "com.Example.Tool name")},
        {"com.example.other", app("com.example.other", "com.example.other name")},
    };
    EXPECT_EQ(found, expected);
}

TEST(InstalledAppReaderTest, ReadsTheUsersApplicationsFolder)
{
    const TempTree tree;
    makeBundle(tree, "Applications/Mine.app", "org.example.Lumidor-Test-Only");
    const Applications found = InstalledAppReader().readInstalledApplications(tree.root());
    ASSERT_TRUE(found.contains("org.example.lumidor-test-only"));
    EXPECT_EQ(found.at("org.example.lumidor-test-only").bundleIdentifier, "org.example.Lumidor-Test-Only");

    const TempTree emptyHome;
    EXPECT_FALSE(
        InstalledAppReader().readInstalledApplications(emptyHome.root()).contains("org.example.lumidor-test-only"));
}

} // namespace
} // namespace orvik
