/*
 * Checks how the used space of each drive is split into what a check found, the causes that
 * explain the rest, and what stays unaccounted. A fake machine supplies mounts, deleted files,
 * swap and trash, a fake volume reader supplies the sizes, and a small report stands for the
 * finished check. Each test changes one condition, such as administrator rights or the checked
 * root, and compares the causes in order. The last test takes the accounts already made and passes
 * them on to be completed by a second walk.
 */
#include "OrvikApplication/DiskAccountUseCase.h"

#include <map>

#include <gtest/gtest.h>

#include "Fakes.h"

namespace orvik
{
namespace
{

// Device numbers tie paths, deleted files and mounts to one drive; they must match between the
// mount table and the device map below.
constexpr std::uint64_t kImage = 7;
constexpr std::uint64_t kOther = 8;
constexpr std::uint64_t kTmp = 9;
constexpr std::int64_t kMiB = 1024 * 1024;

// A machine with a checked drive at /mnt/img (a tmpfs mounted over its folder "hid"), another drive
// at /mnt/usb that keeps trash, and /proc.
class FakeDiskFacts final : public DiskFactsReading
{
public:
    bool administrator = true;
    // A path missing here has no known device. Tests that use a folder such as /mnt/img/data as a
    // root must add it first, or the root belongs to no drive.
    std::map<std::string, std::uint64_t> devices{{"/mnt/img", kImage},
        {"/mnt/img/swapfile", kImage},
        {"/mnt/img/locked", kImage},
        {"/mnt/usb", kOther},
        {"/home/u/.local/share/Trash", 1}};

    std::vector<MountEntry> mounts() const override
    {
        // The tmpfs has its own device although its path lies inside /mnt/img. That is what makes
        // the folder "hid" beneath it invisible to a walk of the image.
        return {{1, 0, 1, "/", "/", "ext4", "/dev/sda1"},
            {2, 1, 2, "/proc", "/", "proc", "proc"},
            {3, 1, kImage, "/", "/mnt/img", "ext4", "/dev/loop0"},
            {4, 3, kTmp, "/", "/mnt/img/hid", "tmpfs", "tmpfs"},
            {5, 1, kOther, "/", "/mnt/usb", "ext4", "/dev/loop1"}};
    }
    std::optional<std::uint64_t> deviceOf(std::string_view path) const override
    {
        const auto found = devices.find(std::string(path));
        return found == devices.end() ? std::nullopt : std::optional<std::uint64_t>(found->second);
    }
    std::vector<DeletedOpenFile> deletedOpenFiles() const override
    {
        // The first two entries share device and inode and differ only in process, so they must
        // count as 80 MiB, not 160.
        return {{"/mnt/img/big (deleted)", kImage, 12, 80 * kMiB, 100, "holder"},
            {"/mnt/img/big (deleted)", kImage, 12, 80 * kMiB, 101, "holder"}, // the same file, twice
            {"/mnt/usb/other (deleted)", kOther, 13, kMiB, 102, "elsewhere"}};
    }
    std::vector<SwapArea> swapAreas() const override
    {
        // The partition takes no space inside a file system; the swap file does, and it is the one
        // that can turn up as a cause.
        return {{"/dev/sda2", false, 100 * kMiB}, {"/mnt/img/swapfile", true, 4 * kMiB}};
    }
    std::vector<TrashFolder> driveTrash(const MountEntry &mount, unsigned, bool) const override
    {
        if (mount.mountPoint == "/mnt/img") {
            return {{"/mnt/img/.Trash-1000", 1000, true, 2 * kMiB, std::nullopt}};
        }
        if (mount.mountPoint == "/mnt/usb") {
            // The first folder has a size and a deletion time, which feeds the date in the cause
            // text. The second is another user's and has no size, so its cause must offer a
            // command instead.
            return {{"/mnt/usb/.Trash-1000", 1000, true, 3 * kMiB, TimePoint(std::chrono::seconds(1714979289))},
                {"/mnt/usb/.Trash-1001", 1001, false, std::nullopt, std::nullopt}};
        }
        return {};
    }
    std::optional<TrashFolder> homeTrash() const override
    {
        return TrashFolder{"/home/u/.local/share/Trash", 1000, true, 5 * kMiB, std::nullopt};
    }
    std::vector<std::optional<std::int64_t>> hiddenBytes(
        const MountEntry &mount, const std::vector<std::string> &paths) const override
    {
        // These expectations run inside the use case call: only the image may be asked about, with
        // paths relative to its mount point. The answer holds one size for each path, in the same
        // order.
        EXPECT_EQ(mount.mountPoint, "/mnt/img");
        EXPECT_EQ(paths, std::vector<std::string>{"hid"});
        return {30 * kMiB};
    }
    std::vector<std::string> snapshotFolders(const MountEntry &) const override { return {}; }
    std::vector<std::string> userFolders() const override { return {"/mnt/img/Docs", "/home/u/Music"}; }
    // The product is computed as int before it is widened. 1,500,000,000 still fits in 32 bits,
    // but a value above 2,147,483,647 would overflow.
    std::optional<std::int64_t> installedPackageBytes() const override { return 1500 * 1000 * 1000; }
    bool isAdministrator() const override { return administrator; }
    unsigned userId() const override { return 1000; }
};

ExplanationReport checkOfTheImage()
{
    ExplanationReport report(Profile::linuxOS);
    report.scan.summary.roots = {{"/mnt/img", "img", false}};
    ExplanationItem item;
    item.measuredBytes = 10 * kMiB;
    // The item lies on the image both by path and by device, so its 10 MiB count as found there
    // and nowhere else.
    item.location = ObservedLocation{"/mnt/img/data", {kImage, 2}};
    report.categories = {CategorySummary{StorageCategory::unclassified, 10 * kMiB, 10 * kMiB, {item}, std::nullopt}};
    report.unreadableAreas = {{"/mnt/img/locked", "Locked", "sudo du -sh /mnt/img/locked", std::nullopt, 1}};
    return report;
}

// Keeps the order of the causes, so the comparisons below fix their sequence as well as their
// presence.
std::vector<AccountCauseKind> kinds(const VolumeAccount &account)
{
    std::vector<AccountCauseKind> out;
    for (const AccountCause &cause : account.causes) {
        out.push_back(cause.kind);
    }
    return out;
}

TEST(DiskAccountUseCaseTest, AnAdministratorSeesEveryCauseSizedOnItsOwnDrive)
{
    FakeDiskFacts facts;
    testing::FakeVolumeReader volumes;
    volumes.answer = VolumeSnapshot(1000 * kMiB, 800 * kMiB, 50 * kMiB);
    const auto accounts = DiskAccountUseCase(facts, volumes).account(checkOfTheImage(), "/home/u");

    ASSERT_EQ(accounts.size(), 3U);
    const VolumeAccount &image = accounts[0];
    EXPECT_EQ(image.mountPoint, "/mnt/img");
    EXPECT_TRUE(image.wholeVolumeWalked);
    EXPECT_EQ(image.foundBytes, 10 * kMiB);
    // Used space leaves out the reserve: 1000 - 800 - 50 = 150 MiB.
    EXPECT_EQ(image.usedBytes, 150 * kMiB);
    EXPECT_EQ(image.reservedBytes, 50 * kMiB);
    EXPECT_EQ(image.availableBytes, 800 * kMiB);
    // The trash inside the walked drive was found by the walk; the home trash lies on another drive.
    using enum AccountCauseKind;
    EXPECT_EQ(kinds(image), (std::vector{notReadable, deletedButOpen, hiddenUnderMountPoint}));
    EXPECT_EQ(image.causes[1].bytes, 80 * kMiB);
    EXPECT_EQ(image.causes[1].text, "Deleted, still held open by holder (process 100)");
    EXPECT_EQ(image.causes[2].bytes, 30 * kMiB);
    EXPECT_FALSE(image.causes[2].command);
    // 150 used - 10 found - 80 deleted - 30 hidden = 30 MiB. The unreadable folder has no size and
    // so takes nothing off.
    EXPECT_EQ(image.unaccountedBytes(), 30 * kMiB);

    // The home trash is named on the drive of the home folder, which the check did not walk.
    const VolumeAccount &system = accounts[1];
    EXPECT_EQ(system.mountPoint, "/");
    EXPECT_FALSE(system.holdsCheckedPlace);
    EXPECT_TRUE(image.holdsCheckedPlace);
    EXPECT_EQ(kinds(system), (std::vector{trash}));
    EXPECT_EQ(system.causes[0].bytes, 5 * kMiB);

    const VolumeAccount &usb = accounts[2];
    EXPECT_EQ(usb.mountPoint, "/mnt/usb");
    EXPECT_EQ(usb.foundBytes, 0);
    EXPECT_FALSE(usb.holdsCheckedPlace);
    // The deleted file that the fake reports on this drive is not among the causes, since the
    // check did not walk here.
    EXPECT_EQ(kinds(usb), (std::vector{trash, trash}));
    EXPECT_EQ(usb.causes[0].text, "Trash · oldest deletion 2024-05-06");
    EXPECT_EQ(usb.causes[0].command, "gio trash --empty");
    EXPECT_EQ(usb.causes[1].bytes, std::nullopt);
    EXPECT_EQ(usb.causes[1].command, "sudo du -sh /mnt/usb/.Trash-1001");
}

TEST(DiskAccountUseCaseTest, AnOrdinaryUserGetsTheCommandForWhatItCannotSize)
{
    FakeDiskFacts facts;
    facts.administrator = false;
    testing::FakeVolumeReader volumes;
    const auto accounts = DiskAccountUseCase(facts, volumes).account(checkOfTheImage(), "/home/u");
    ASSERT_FALSE(accounts.empty());
    const VolumeAccount &image = accounts[0];
    using enum AccountCauseKind;
    // The second deleted-file entry has no counterpart in the administrator's list; it carries the
    // command that looks for files held open by other users' processes.
    EXPECT_EQ(kinds(image), (std::vector{notReadable, deletedButOpen, deletedButOpen, hiddenUnderMountPoint}));
    EXPECT_EQ(image.causes[2].command, "sudo lsof +L1 /mnt/img");
    // The fake would answer 30 MiB here as well, so the size has to be withheld because the user
    // is not an administrator.
    EXPECT_EQ(image.causes[3].bytes, std::nullopt);
    // A plain bind mount does not carry over the mounts below it, so the covered folder shows up
    // under /mnt/hid. The private mount namespace keeps this from the rest of the system.
    EXPECT_EQ(image.causes[3].command, "sudo unshare -m sh -c 'mount --bind /mnt/img /mnt && du -sh /mnt/hid'");
}

TEST(DiskAccountUseCaseTest, CausesOutsideTheWalkAreNamedAndNothingIsAccountedWithoutARoot)
{
    FakeDiskFacts facts;
    testing::FakeVolumeReader volumes;
    ExplanationReport report = checkOfTheImage();
    // A check of one folder of the image: the trash and the swap file lie outside it.
    report.scan.summary.roots = {{"/mnt/img/data", "data", false}};
    // Without a device the folder would match no drive, as with /nowhere below.
    facts.devices["/mnt/img/data"] = kImage;
    const auto accounts = DiskAccountUseCase(facts, volumes).account(report, "/home/u");
    ASSERT_FALSE(accounts.empty());
    EXPECT_FALSE(accounts[0].wholeVolumeWalked);
    using enum AccountCauseKind;
    EXPECT_EQ(kinds(accounts[0]), (std::vector{trash, notReadable, deletedButOpen, hiddenUnderMountPoint, swapFile}));

    report.scan.summary.roots = {{"/nowhere", "nowhere", false}};
    EXPECT_TRUE(DiskAccountUseCase(facts, volumes).account(report, "/home/u").empty());
}

// The rest of a drive whose check covered one folder: each part once, the checked folder and the
// trash sized on its own left out, the user's own folder apart from its top-level folder.
TEST(DiskAccountUseCaseTest, TheRestOfTheVolumeIsToldApartWithoutCountingAnythingTwice)
{
    FakeDiskFacts facts;
    facts.devices["/mnt/img/data"] = kImage;
    facts.devices["/mnt/img/Docs"] = kImage;
    testing::FakeVolumeReader volumes;
    volumes.answer = VolumeSnapshot(1000 * kMiB, 800 * kMiB, 50 * kMiB);
    ExplanationReport report = checkOfTheImage();
    report.scan.summary.roots = {{"/mnt/img/data", "data", false}};
    const DiskAccountUseCase useCase(facts, volumes);
    std::vector<VolumeAccount> accounts = useCase.account(report, "/home/u");
    ASSERT_FALSE(accounts.empty());
    ASSERT_FALSE(accounts[0].wholeVolumeWalked);

    const auto entry = [](const char *path, std::int64_t bytes) -> testing::FakeFileSystem::Step {
        return StorageObservation(
            path, "/mnt/img", bytes, bytes, StorageEntryKind::file, std::nullopt, std::nullopt, std::nullopt);
    };
    testing::FakeFileSystem fileSystem;
    // The file in data belongs to the checked folder and the trash is already a sized cause, so
    // neither may be counted again. The two files below usr add up to 5 + 1 = 6 MiB under their
    // top-level folder.
    fileSystem.script = {entry("/mnt/img", 4096),
        entry("/mnt/img/data/found", 10 * kMiB),
        entry("/mnt/img/.Trash-1000/files/t", 2 * kMiB),
        entry("/mnt/img/Docs/letter", 3 * kMiB),
        entry("/mnt/img/usr/bin/tool", 5 * kMiB),
        entry("/mnt/img/usr/lib/library", 1 * kMiB),
        entry("/mnt/img/swapfile", 0)};
    const testing::FakeClassifier classifier([](const StorageObservation &) {
        return Classification{};
    });
    useCase.measureRest(accounts, report, fileSystem, classifier, {}, StopToken());

    // One request means that the drives without a checked place are not walked. Staying on the
    // volume keeps the tmpfs contents out of the image's sum.
    ASSERT_EQ(fileSystem.requests().size(), 1U);
    EXPECT_EQ(fileSystem.requests()[0].roots.at(0).path, "/mnt/img");
    EXPECT_TRUE(fileSystem.requests()[0].stayOnVolume);
    const VolumeAccount &image = accounts[0];
    EXPECT_TRUE(image.wholeVolumeWalked);
    // The expected order runs from largest to smallest. The 4096 bytes of the mount point itself
    // are listed under its own path, and the empty swap file adds no entry.
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> elsewhere;
    for (const AccountCause &cause : image.causes) {
        if (cause.kind == AccountCauseKind::elsewhere) {
            elsewhere.emplace_back(cause.path, cause.bytes);
        }
    }
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> expected{
        {"/mnt/img/usr", 6 * kMiB}, {"/mnt/img/Docs", 3 * kMiB}, {"/mnt/img", 4096}};
    EXPECT_EQ(elsewhere, expected);
    // Recomputed from the account's own figures, so the new causes must lower the unaccounted
    // space by exactly their size.
    EXPECT_EQ(image.unaccountedBytes(), image.usedBytes - image.foundBytes - image.sizedCauseBytes());
}

} // namespace
} // namespace orvik
