#include "OrvikDomain/Classification.h"

#include <unordered_set>

#include <gtest/gtest.h>

#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikDomain/StorageCategory.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

template<typename E>
std::vector<std::string_view> rawValues()
{
    std::vector<std::string_view> values;
    for (const E value : EnumCases<E>::kValues) {
        values.push_back(toRawValue(value));
        EXPECT_EQ(fromRawValue<E>(toRawValue(value)), value);
    }
    return values;
}

TEST(ClassificationTest, EnumerationsListTheirCasesInDeclarationOrder)
{
    using V = std::vector<std::string_view>;
    EXPECT_EQ(rawValues<Confidence>(), (V{"high", "medium", "low"}));
    EXPECT_EQ(rawValues<ExplanationLevel>(), (V{"known", "ownerKnown", "unknown"}));
    EXPECT_EQ(rawValues<RiskLevel>(), (V{"expected", "rebuildable", "review", "unknown"}));
    EXPECT_EQ(rawValues<EvidenceKind>(), (V{"path", "bundleIdentifier", "fileType", "storageFamily"}));
    EXPECT_EQ(rawValues<ReviewKind>(),
        (V{"simulatorDevice",
            "simulatorRuntime",
            "buildFiles",
            "downloads",
            "generatedMedia",
            "persistentData",
            "cloudFiles",
            "backup",
            "archive",
            "system",
            "unknown"}));
    EXPECT_EQ(rawValues<StorageCategory>(),
        (V{"developerTools",
            "deviceBackups",
            "creativeData",
            "applicationData",
            "cloudData",
            "messagesAndMail",
            "cachesAndLogs",
            "virtualMachines",
            "systemManaged",
            "packagesAndArchives",
            "unclassified"}));
}

TEST(ClassificationTest, RawValueLookupIsExact)
{
    EXPECT_EQ(fromRawValue<StorageCategory>("cloudData"), StorageCategory::cloudData);
    EXPECT_EQ(fromRawValue<StorageCategory>("DeveloperTools"), std::nullopt);
    EXPECT_EQ(fromRawValue<StorageCategory>(""), std::nullopt);
    EXPECT_EQ(fromRawValue<ReviewKind>("cloudFiles"), ReviewKind::cloudFiles);
    EXPECT_EQ(fromRawValue<ReviewKind>("cloudfiles"), std::nullopt);
}

TEST(ClassificationTest, RiskTitlesAndRevealPermission)
{
    struct Case {
        RiskLevel risk;
        std::string_view title;
        bool reveal;
    };
    const Case cases[] = {
        {RiskLevel::expected, "Keep", false},
        {RiskLevel::rebuildable, "Check what you need", true},
        {RiskLevel::review, "Check first", true},
        {RiskLevel::unknown, "Not understood", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toRawValue(c.risk));
        EXPECT_EQ(title(c.risk), c.title);
        EXPECT_EQ(testing::ClassificationBuilder("r").risk(c.risk).build().allowsFinderReveal(), c.reveal);
    }
}

// A category's words are always asked for a profile: without one the call does not compile.
template<typename Category>
concept TitledWithoutProfile = requires(Category category)
{
    title(category);
};
template<typename Category>
concept SummarisedWithoutProfile = requires(Category category)
{
    summary(category);
};
static_assert(!TitledWithoutProfile<StorageCategory> && !SummarisedWithoutProfile<StorageCategory>);

TEST(StorageCategoryTest, TableValues)
{
    ASSERT_EQ(kAllStorageCategories.size(), 11U);
    for (std::size_t i = 0; i < kAllStorageCategories.size(); ++i) {
        EXPECT_EQ(sortOrder(kAllStorageCategories[i]), i);
        EXPECT_EQ(id(kAllStorageCategories[i]), toRawValue(kAllStorageCategories[i]));
        for (const Profile profile : kAllProfiles) {
            EXPECT_FALSE(title(kAllStorageCategories[i], profile).empty());
            EXPECT_FALSE(summary(kAllStorageCategories[i], profile).empty());
        }
    }
    EXPECT_EQ(title(StorageCategory::deviceBackups, Profile::macOS), "iPhone & iPad Backups");
    EXPECT_EQ(symbolName(StorageCategory::unclassified), "questionmark.folder");
    EXPECT_EQ(summary(StorageCategory::applicationData, Profile::macOS),
        "Settings, saved work, downloads, and databases. Changing these folders directly can disrupt an app or "
        "lose data.");
}

TEST(ClassificationTest, EqualityAndHashCoverNestedGuidance)
{
    const Classification base = testing::ClassificationBuilder("a").guidanceKind(ReviewKind::downloads);
    Classification other = base;
    EXPECT_EQ(other, base);
    EXPECT_EQ(std::hash<Classification>{}(other), std::hash<Classification>{}(base));
    ReviewGuidance changed = *base.guidance;
    changed.fallbackSteps.push_back("step");
    other.guidance = changed;
    EXPECT_NE(other, base);
    Classification withoutGuidance = base;
    withoutGuidance.guidance = std::nullopt;
    EXPECT_NE(withoutGuidance, base);
    const std::unordered_set<Classification> set{base, other, withoutGuidance};
    EXPECT_EQ(set.size(), 3U);
}

} // namespace
} // namespace orvik
