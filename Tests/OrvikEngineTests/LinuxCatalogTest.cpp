/*
 * Checks the Linux part of the rule catalogue against hand-written tables of paths, ending at the
 * texts a user would read. Paths go through up to three routes: a plain scan of the rules in list
 * order, a prebuilt index, and the whole classification engine. The scan settles which rule should
 * win, the index has to agree with it, and the engine adds risk, guidance and the item's name on
 * top. Two tests walk the rules instead of the paths, checking ids, locations and review texts.
 * The tests share just the constant tables, the home folder and the Linux profile, and build their
 * own engine or index, so they can run in any order.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvikEngine/CatalogProfile.h"
#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/Rules/RuleSets.h"
#include "PrintTo.h"
#include "RecordBuilders.h"

namespace orvik
{
namespace
{

using testing::directoryObservation;
using testing::fileObservation;

// The home folder handed to the scan, the index and the engine. The tables spell the same folder
// out in their paths, so a change here without one in the tables would leave the home rules
// unmatched. It has no trailing slash, which is why code that joins it to a relative path adds
// one.
constexpr std::string_view kHome = "/home/ann";

// Returns a reference to the profile rather than a copy. The test of rule locations relies on this
// when it compares the address of the rule list with that of LinuxRules::all().
const CatalogProfile &linuxProfile()
{
    return CatalogProfile::of(Profile::linuxOS);
}

// One row of the table that fixes which rule wins for a path. Rows come in groups to pin down
// borders: a file in archives/partial/ goes to the rule for partial downloads, while
// archives/partialx goes to the rule for the archives, since a folder matches by whole path
// components and not by leading letters. In the same way /var/tmpfiles/x is left unclaimed
// although /var/tmp/ has a rule.
struct Sample {
    std::string_view path;
    // Passed to the matchers along with the path. The partial folder of APT is listed both as a
    // directory and through a file in it, because the folder itself has to be claimed as well as
    // what it holds.
    StorageEntryKind kind;
    // An expected id has to be that of a catalogue rule. Ids beginning with "linux.generic." come
    // from the engine's generic areas, so a path such as /var/log/wtmp is empty here and still
    // gets an id in the later rule table.
    std::string_view ruleID; // empty: no rule accepts the path
};

// Short names keep a table row on one line. They are used by the samples and again by the rule
// table further down.
constexpr auto F = StorageEntryKind::file;
constexpr auto D = StorageEntryKind::directory;

// A sample path of every rule, with the neighbours where catalogue order decides and places that
// are left to the generic classifiers.
constexpr Sample kSamples[] = {
    {"/var/cache/apt/archives/partial/curl_7.88.1-10_amd64.deb", F, "linux.system.apt-partial-downloads"},
    {"/var/cache/apt/archives/partial", D, "linux.system.apt-partial-downloads"},
    {"/var/cache/apt/archives/curl_7.88.1-10_amd64.deb", F, "linux.system.apt-archives"},
    {"/var/cache/apt/archives/partialx", F, "linux.system.apt-archives"},
    {"/var/cache/apt/pkgcache.bin", F, ""},
    {"/var/lib/apt/lists/deb.debian.org_debian_dists_bookworm_main_binary-amd64_Packages", F, "linux.system.apt-lists"},
    {"/var/lib/apt/extended_states", F, ""},
    {"/var/lib/dpkg/status", F, "linux.system.dpkg-database"},
    {"/var/lib/rpm/rpmdb.sqlite", F, "linux.system.rpm-database"},
    {"/var/lib/pacman/local/bash-5.2/desc", F, "linux.system.pacman-database"},
    {"/var/log/journal/0123abcd/system.journal", F, "linux.system.journal"},
    {"/var/log/syslog.1", F, ""},
    {"/var/log/wtmp", F, ""},
    // /tmp is only checked where it lies on the disk, and holds anyone's files: no rule claims it.
    {"/tmp/build-1234/x.o", F, ""},
    {"/var/lib/systemd/coredump/core.app.1000.zst", F, "linux.system.core-dumps"},
    {"/usr/lib/modules/6.1.0-13-amd64/kernel/fs/ext4/ext4.ko", F, "linux.system.kernel-modules"},
    {"/boot/initrd.img-6.1.0-13-amd64", F, "linux.system.boot"},
    {"/var/tmp/session-backup/x", F, "linux.system.kept-temporary-files"},
    {"/var/tmpfiles/x", F, ""},
    {"/swapfile", F, "linux.system.swap-file"},
    {"/swap.img", F, "linux.system.swap-image"},
    {"/.snapshots/12/snapshot/var/lib/libvirt/images/win.qcow2", F, "linux.system.snapper-snapshots"},
    {"/timeshift/snapshots/2026-01-01_10-00-01/localhost/etc/x", F, "linux.system.timeshift-snapshots"},
    {"/home/ann/.docker/desktop/vms/0/data/Docker.raw", F, "linux.virtualization.docker-desktop-disk"},
    {"/home/ann/.docker/config.json", F, "linux.developer.docker-home"},
    {"/var/lib/libvirt/images/win11.qcow2", F, "linux.virtualization.libvirt-system-images"},
    {"/home/ann/.local/share/libvirt/images/debian.qcow2", F, "linux.virtualization.libvirt-user-images"},
    {"/home/ann/.local/share/gnome-boxes/images/fedora", F, "linux.virtualization.gnome-boxes"},
    {"/home/ann/VirtualBox VMs/Ubuntu/Ubuntu.vdi", F, "linux.virtualization.virtualbox"},
    {"/var/lib/docker/overlay2/abc/diff/x", F, "linux.developer.docker-engine"},
    {"/home/ann/.local/share/docker/overlay2/abc/x", F, "linux.developer.docker-rootless"},
    {"/var/lib/containers/storage/overlay/abc/x", F, "linux.developer.podman-system"},
    {"/home/ann/.local/share/containers/storage/overlay/x", F, "linux.developer.podman-user"},
    {"/home/ann/.cargo/registry/cache/index.crates.io-6f17d22bba15001f/serde-1.0.0.crate",
        F,
        "linux.developer.cargo-registry"},
    {"/home/ann/.cargo/git/checkouts/x", F, "linux.developer.cargo-git"},
    {"/home/ann/.cargo/bin/cargo", F, "linux.developer.cargo-home"},
    {"/home/ann/.rustup/toolchains/stable-x86_64-unknown-linux-gnu/bin/rustc", F, "linux.developer.rustup-toolchains"},
    {"/home/ann/.npm/_cacache/content-v2/sha512/x", F, "linux.developer.npm-cache"},
    {"/home/ann/.npm/_logs/x.log", F, "linux.developer.npm-home"},
    {"/home/ann/.rustup/settings.toml", F, "linux.developer.rustup-home"},
    {"/home/ann/.pyenv/versions/3.11.7/bin/python3.11", F, "linux.developer.pyenv-versions"},
    {"/home/ann/.pyenv/cache/Python-3.11.7.tar.xz", F, "linux.developer.pyenv-downloads"},
    {"/home/ann/.pyenv/shims/python", F, "linux.developer.pyenv-home"},
    {"/home/ann/.nvm/versions/node/v20.11.0/bin/node", F, "linux.developer.nvm-versions"},
    {"/home/ann/.nvm/.cache/bin/node-v20.11.0-linux-x64/x.tar.xz", F, "linux.developer.nvm-downloads"},
    {"/home/ann/.nvm/nvm.sh", F, "linux.developer.nvm-home"},
    {"/home/ann/.rbenv/versions/3.3.0/bin/ruby", F, "linux.developer.rbenv-versions"},
    {"/home/ann/.rbenv/plugins/ruby-build/bin/x", F, "linux.developer.rbenv-home"},
    {"/home/ann/.asdf/installs/nodejs/20.11.0/bin/node", F, "linux.developer.asdf-installs"},
    {"/home/ann/.asdf/downloads/nodejs/20.11.0/x.tar.gz", F, "linux.developer.asdf-downloads"},
    {"/home/ann/.asdf/shims/node", F, "linux.developer.asdf-home"},
    {"/home/ann/.sdkman/candidates/java/21.0.2-tem/bin/java", F, "linux.developer.sdkman-candidates"},
    {"/home/ann/.sdkman/archives/java-21.0.2-tem.zip", F, "linux.developer.sdkman-downloads"},
    {"/home/ann/.sdkman/etc/config", F, "linux.developer.sdkman-home"},
    {"/home/ann/.local/share/mise/installs/python/3.12.1/bin/python", F, "linux.developer.mise-installs"},
    {"/home/ann/.cache/mise/python/x.tar.gz", F, "linux.developer.mise-cache"},
    {"/home/ann/.local/share/mise/shims/python", F, "linux.developer.mise-data"},
    {"/home/ann/.cache/yarn/v6/x", F, "linux.developer.yarn-cache"},
    {"/home/ann/.yarn/berry/cache/lodash-npm-4.17.21.zip", F, "linux.developer.yarn-berry-cache"},
    {"/home/ann/.local/share/pnpm/store/v10/files/x", F, "linux.developer.pnpm-store"},
    {"/home/ann/.local/share/pnpm/pnpm", F, ""},
    {"/home/ann/.cache/pip/http-v2/x", F, "linux.developer.pip-cache"},
    {"/home/ann/.cache/uv/wheels-v5/x", F, "linux.developer.uv-cache"},
    {"/home/ann/.conda/pkgs/numpy-1.26.0/x", F, "linux.developer.conda-packages"},
    {"/home/ann/miniconda3/pkgs/python-3.12.0/x", F, "linux.developer.miniconda-packages"},
    {"/home/ann/anaconda3/pkgs/scipy-1.11.0/x", F, "linux.developer.anaconda-packages"},
    {"/home/ann/miniconda3/envs/ml/bin/python", F, ""},
    {"/home/ann/.m2/repository/org/x/x.jar", F, "linux.developer.maven-repository"},
    {"/home/ann/.gradle/caches/modules-2/x.jar", F, "linux.developer.gradle-caches"},
    {"/home/ann/.gradle/wrapper/dists/gradle-8.5-bin/x.zip", F, "linux.developer.gradle-wrapper-downloads"},
    {"/home/ann/.gradle/jdks/x", D, "linux.developer.gradle-jdks"},
    {"/home/ann/.cache/go-build/ab/x-d", F, "linux.developer.go-build-cache"},
    {"/home/ann/go/pkg/mod/golang.org/x/text@v0.14.0/x.go", F, "linux.developer.go-modules"},
    {"/home/ann/.android/avd/Pixel_7.avd/userdata.img", F, "linux.developer.android-virtual-devices"},
    {"/home/ann/Android/Sdk/platforms/android-34/android.jar", F, "linux.developer.android-sdk"},
    {"/home/ann/.cache/JetBrains/IntelliJIdea2025.2/index/x", F, "linux.developer.jetbrains-caches"},
    {"/home/ann/.local/share/JetBrains/IntelliJIdea2025.2/plugin/x.jar", F, "linux.developer.jetbrains-data"},
    {"/home/ann/.vscode/extensions/ms-python.python-2025.1.0/x", F, "linux.developer.vscode-extensions"},
    {"/home/ann/.vscode-server/bin/x", F, "linux.developer.vscode-server"},
    {"/home/ann/.cache/huggingface/hub/models--gpt2/blobs/x", F, "linux.developer.huggingface-cache"},
    {"/usr/share/ollama/.ollama/models/blobs/sha256-x", F, "linux.developer.ollama-service-models"},
    {"/home/ann/.ollama/models/blobs/sha256-x", F, "linux.developer.ollama-models"},
    {"/home/linuxbrew/.linuxbrew/Cellar/wget/1.24.5/bin/wget", F, "linux.developer.homebrew-cellar"},
    {"/home/linuxbrew/.linuxbrew/Homebrew/Library/x", F, "linux.developer.homebrew-other"},
    {"/home/ann/.cache/Homebrew/downloads/x.tar.gz", F, "linux.developer.homebrew-downloads"},
    {"/home/ann/.local/share/Trash/files/report.odt", F, "linux.apps.trash"},
    {"/home/ann/.cache/thumbnails/large/x.png", F, "linux.caches.thumbnails"},
    {"/home/ann/.cache/tracker3/files/meta.db", F, "linux.caches.search-index"},
    {"/home/ann/.cache/mozilla/firefox/x", F, ""},
    {"/home/ann/.local/share/flatpak/runtime/org.gnome.Platform/x", F, "linux.apps.flatpak-user"},
    {"/var/lib/flatpak/runtime/org.freedesktop.Platform/x", F, "linux.apps.flatpak-system"},
    {"/home/ann/.var/app/org.mozilla.firefox/cache/x", F, "linux.apps.flatpak-app-data"},
    {"/var/lib/snapd/snaps/firefox_4173.snap", F, "linux.apps.snap-packages"},
    {"/var/lib/snapd/snapshots/4_firefox_4173.zip", F, "linux.apps.snap-snapshots"},
    {"/snap/bin/firefox", F, "linux.apps.snap-mounts"},
    {"/home/ann/snap/firefox/common/x", F, "linux.apps.snap-user-data"},
    {"/home/ann/.local/share/Steam/steamapps/compatdata/1091500/pfx/x", F, "linux.apps.steam-compatibility-data"},
    {"/home/ann/.local/share/Steam/steamapps/shadercache/1091500/x", F, "linux.apps.steam-shader-cache"},
    {"/home/ann/.local/share/Steam/steamapps/common/Game/x.pak", F, "linux.apps.steam-library"},
    {"/home/ann/.local/share/Steam/logs/x.txt", F, "linux.apps.steam-other"},
    {"/home/ann/.local/share/recently-used.xbel", F, ""},
    {"/home/ann", D, ""},
    {"/", D, ""},
};

// Builds the input for the engine from a table row. The file builder gets the same 1 here as in
// the tests that call it directly, so differences between rows come from path and kind alone.
StorageObservation observationOf(std::string_view path, StorageEntryKind kind)
{
    return kind == StorageEntryKind::directory ? directoryObservation(std::string(path))
                                               : fileObservation(std::string(path), 1);
}

// Lower-case words of letters and digits joined by "." and "-", beginning with "linux.".
bool isWellFormedID(std::string_view id)
{
    // The prefix test also guarantees that the first character is a letter. An id that is just
    // "linux." passes the prefix but fails on its final dot, so at least one word has to follow.
    if (!id.starts_with("linux.") || id.ends_with('.') || id.ends_with('-')) {
        return false;
    }
    // Starting with a separator makes a separator in first place count as a doubled one. The loop
    // then needs no special case for its first character.
    char previous = '.';
    for (const char c : id) {
        const bool separator = c == '.' || c == '-';
        // Everything outside a-z and 0-9 that is not a separator is refused, which covers
        // capitals, underscores, spaces and bytes beyond ASCII. The ranges are written out so that
        // the result does not depend on the locale.
        if (!separator && !((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
        // Two separators in a row would mean an empty word between them. For "linux.-x" the dot is
        // accepted after 'x', then '-' arrives with previous still '.', and the id is refused;
        // "linux.apt-lists" passes, as each separator follows a letter.
        if (separator && (previous == '.' || previous == '-')) {
            return false;
        }
        previous = c;
    }
    return true;
}

// Runs each sample through the scan and the index, and the claimed ones through the engine too.
// Afterwards it turns the question round and asks whether each rule had a sample, so a new rule
// needs a new row in the table before this test passes.
TEST(LinuxCatalogTest, SamplePathsAreClaimedByTheFirstMatchingRule)
{
    const auto &rules = linuxProfile().rules();
    // The index is told the home folder once, when it is built, while the plain scan takes it with
    // each call. Both must get the same folder and the same rule list, or comparing the positions
    // they return would mean nothing.
    const CatalogIndex index(rules, kHome);
    const ClassificationEngine engine(linuxProfile(), kHome, {});
    std::set<std::string_view> covered;
    for (const Sample &sample : kSamples) {
        SCOPED_TRACE(sample.path);
        // The plain scan is the yardstick: it gives the first rule in catalogue order that accepts
        // the path. Order matters where one location lies inside another. Docker.raw under
        // .docker/desktop has to reach the disk rule, although the .docker folder around it has a
        // rule of its own.
        const auto plain = DetectorCatalog::firstMatchInOrder(rules, sample.path, kHome, sample.kind);
        // A fatal check, because the code below dereferences the result. It ends the whole test at
        // the first disagreement, so later samples and the coverage loop are not reached and do
        // not add follow-on failures.
        ASSERT_EQ(plain.has_value(), !sample.ruleID.empty());
        const auto indexed = index.firstMatch(sample.path, sample.kind);
        ASSERT_EQ(indexed.has_value(), plain.has_value());
        // Unclaimed paths stop here. Both lookups have agreed that no rule applies, and what the
        // engine's generic areas make of such a path is a matter for the rule table.
        if (!plain) {
            continue;
        }
        // The match holds a position in the rule list, not the rule itself, so the id is looked up
        // through the list. The next check compares positions directly, which also tells apart two
        // rules that happened to share an id.
        EXPECT_EQ(rules[plain->rule].id, sample.ruleID);
        EXPECT_EQ(indexed->rule, plain->rule);
        EXPECT_EQ(engine.classify(observationOf(sample.path, sample.kind)).ruleID, sample.ruleID);
        // Records the id the table expects. If another rule won, the check on the id has already
        // reported it, and the coverage loop does not report the expected rule a second time.
        covered.insert(sample.ruleID);
    }
    for (const PathRule &rule : rules) {
        EXPECT_TRUE(covered.contains(rule.id.view())) << "no sample for " << rule.id;
    }
}

// Looks up each rule's own location in the whole catalogue and expects that same rule back. This
// catches a rule placed behind a broader one: if the rule for all of .cargo stood before the one
// for .cargo/registry, the registry folder would go to the broader rule and the narrower one could
// not win there.
TEST(LinuxCatalogTest, EveryRuleOwnsItsLocationAndHasAUniqueWellFormedID)
{
    const auto &rules = linuxProfile().rules();
    // Compares addresses, not contents: the profile has to hand out the very list that
    // LinuxRules::all() returns. The positions and ids checked below are then those of the real
    // catalogue and not of a copy.
    ASSERT_EQ(&rules, &LinuxRules::all());
    std::set<std::string_view> ids;
    for (const PathRule &rule : rules) {
        // insert() reports through its second value whether the id was new, so one call both
        // stores the id and finds a duplicate. The set holds views, which stay valid because the
        // rules outlive it.
        EXPECT_TRUE(ids.insert(rule.id.view()).second) << "duplicate id " << rule.id;
        EXPECT_TRUE(isWellFormedID(rule.id.view())) << rule.id;
        // The Linux catalogue recognises folders (and single files such as a swap file) only.
        ASSERT_NE(rule.matcher.kind(), RuleMatcher::Kind::fileExtensions) << rule.id;
        // A home rule keeps its prefix relative to the home folder and without a leading slash, so
        // the folder and a slash are put in front. Other kinds of rule already hold an absolute
        // path. A rule matched by file extension has no location to look up, which is why that
        // kind is ruled out just before.
        const std::string own = rule.matcher.kind() == RuleMatcher::Kind::homePrefix
            ? std::string(kHome) + "/" + rule.matcher.prefix()
            : rule.matcher.prefix();
        // The location is looked up as a directory even for rules about a single file, such as the
        // swap file. A matcher that accepted its own path only as a file would therefore fail
        // here.
        const auto match = DetectorCatalog::firstMatchInOrder(rules, own, kHome, StorageEntryKind::directory);
        ASSERT_TRUE(match.has_value()) << own;
        // Compared by id, so the message can name the location that was lost. Since the scan takes
        // the first match, a different id here means that a rule earlier in the list also accepts
        // this path.
        EXPECT_EQ(rules[match->rule].id, rule.id) << own << " is taken by an earlier rule";
    }
}

// Goes through the texts attached to each rule, without the engine. What the engine later builds
// for a single item, such as a removal command with a version in it, is tested further down.
TEST(LinuxCatalogTest, EveryRuleCarriesItsOwnCompleteReview)
{
    // The sites a rule may cite as its source. A rule that cites a site not listed here fails this
    // test, so a new site has to be added to the list as well.
    const std::array hosts{DocumentationSites::kDocker,
        DocumentationSites::kGradle,
        DocumentationSites::kNpm,
        DocumentationSites::kHomebrew,
        DocumentationSites::kAndroidDeveloper,
        DocumentationSites::kDebianManpages,
        DocumentationSites::kFreedesktopSpecifications,
        DocumentationSites::kFlathubDocs,
        DocumentationSites::kSnapcraft,
        DocumentationSites::kPodman,
        DocumentationSites::kRustDocs,
        DocumentationSites::kRustup,
        DocumentationSites::kYarnClassic,
        DocumentationSites::kYarn,
        DocumentationSites::kPnpm,
        DocumentationSites::kPip,
        DocumentationSites::kAstral,
        DocumentationSites::kConda,
        DocumentationSites::kMaven,
        DocumentationSites::kGo,
        DocumentationSites::kJetBrains,
        DocumentationSites::kVisualStudioCode,
        DocumentationSites::kHuggingFace};
    for (const PathRule &rule : linuxProfile().rules()) {
        SCOPED_TRACE(rule.id.view());
        // The review is held by pointer and may be null, so this check has to stop the test before
        // the next line dereferences it. The owner is treated the same way further down, being
        // optional.
        ASSERT_NE(rule.review, nullptr);
        const ReviewGuidance &guidance = rule.review->guidance;
        // Gathers the prose a user may read so that one loop can check it. The command is left out
        // on purpose: it needs the straight quotes that the loop refuses, as in apt list
        // --installed 'linux-image*'.
        std::vector<std::string_view> texts{rule.displayName,
            rule.explanation,
            rule.whyLarge,
            guidance.consequence,
            guidance.recovery,
            guidance.nextStep,
            guidance.fallbackTitle};
        ASSERT_TRUE(rule.owner.has_value());
        texts.emplace_back(*rule.owner);
        // Checked separately, because an empty list of steps would add nothing to the texts and
        // the loop below would pass without noticing.
        EXPECT_FALSE(guidance.fallbackSteps.empty());
        texts.insert(texts.end(), guidance.fallbackSteps.begin(), guidance.fallbackSteps.end());
        for (const std::string_view text : texts) {
            EXPECT_FALSE(text.empty());
            // Contractions and possessives use the typographic apostrophe.
            EXPECT_EQ(text.find('\''), std::string_view::npos) << text;
        }
        // The rule and its guidance each carry the next step. They have to match, or a view that
        // reads one and a view that reads the other would give different advice for the same item.
        EXPECT_EQ(rule.nextStep, guidance.nextStep);
        if (guidance.command) {
            EXPECT_FALSE(guidance.command->view().empty());
            // A command that needs sudo has to be explained in words. The phrase may stand in the
            // next step or in any one of the fallback steps, so the flag starts with the first and
            // is or-ed with the rest. The space after sudo keeps out a longer word that begins
            // with the same letters.
            if (guidance.command->view().starts_with("sudo ")) {
                bool says = guidance.nextStep.view().find("administrator rights") != std::string_view::npos;
                for (const Text &step : guidance.fallbackSteps) {
                    says = says || step.view().find("administrator rights") != std::string_view::npos;
                }
                EXPECT_TRUE(says) << "a sudo command without a word on administrator rights";
            }
        }
        if (guidance.sourceURL) {
            const std::string_view url = *guidance.sourceURL;
            const bool onConfiguredHost = std::any_of(hosts.begin(), hosts.end(), [&](std::string_view host) {
                // The host has to be followed by a slash, so that a longer host name beginning
                // with the same text is not accepted. The size is compared first because it guards
                // the index: with a host of 20 characters the URL needs at least 21, and the one
                // at position 20 must be the slash. The bare host without a path is refused too.
                return url.size() > host.size() && url.starts_with(host) && url[host.size()] == '/';
            });
            EXPECT_TRUE(onConfiguredHost) << url;
        }
    }
}

// One expected result of the engine for a location, compared field by field. The path is a file
// somewhere below the rule's folder, not the folder itself, so the rows also show that the texts
// reach down to the contents.
struct UserView {
    std::string_view path;
    std::string_view ruleID;
    StorageCategory category;
    // Follows the rule and not the kind of tool: npm's cache is rebuildable, while Docker's data,
    // also filed under developer tools, asks for review because a volume may hold the sole copy of
    // something.
    RiskLevel risk;
    // Compared as an optional, so nullopt is a demand of its own: the engine must then show no
    // command at all. The Cargo registry and the thumbnails are such rows.
    std::optional<std::string_view> command;
    // The name is the path component just below the rule's folder: /.snapshots/12/snapshot/x gives
    // "12". It can also be a file, as with win11.qcow2 among the libvirt images. Rules that treat
    // their folder as one item expect nullopt, so a name appearing there is a failure.
    std::optional<std::string_view> reviewName; // the item a folder-per-item rule names
};

// What users are shown for the locations other parts of the program rely on.
const UserView kUserViews[] = {
    {"/var/cache/apt/archives/x.deb",
        "linux.system.apt-archives",
        StorageCategory::packagesAndArchives,
        RiskLevel::rebuildable,
        "sudo apt-get clean",
        std::nullopt},
    {"/var/log/journal/m/system.journal",
        "linux.system.journal",
        StorageCategory::systemManaged,
        RiskLevel::expected,
        "journalctl --disk-usage",
        std::nullopt},
    {"/usr/lib/modules/6.1.0-13-amd64/kernel/x.ko",
        "linux.system.kernel-modules",
        StorageCategory::systemManaged,
        RiskLevel::expected,
        "apt list --installed 'linux-image*'",
        "6.1.0-13-amd64"},
    {"/boot/vmlinuz-6.1.0-13-amd64",
        "linux.system.boot",
        StorageCategory::systemManaged,
        RiskLevel::expected,
        "apt list --installed 'linux-image*'",
        std::nullopt},
    {"/home/ann/.npm/_cacache/index-v5/x",
        "linux.developer.npm-cache",
        StorageCategory::developerTools,
        RiskLevel::rebuildable,
        "npm cache clean --force",
        std::nullopt},
    {"/home/ann/.cache/pip/wheels/x.whl",
        "linux.developer.pip-cache",
        StorageCategory::developerTools,
        RiskLevel::rebuildable,
        "pip cache purge",
        std::nullopt},
    {"/home/ann/.cargo/registry/src/x/lib.rs",
        "linux.developer.cargo-registry",
        StorageCategory::developerTools,
        RiskLevel::rebuildable,
        std::nullopt,
        std::nullopt},
    {"/home/ann/.rustup/toolchains/nightly-x86_64-unknown-linux-gnu/lib/x.so",
        "linux.developer.rustup-toolchains",
        StorageCategory::developerTools,
        RiskLevel::rebuildable,
        "rustup toolchain list",
        "nightly-x86_64-unknown-linux-gnu"},
    {"/var/lib/docker/volumes/db/_data/x",
        "linux.developer.docker-engine",
        StorageCategory::developerTools,
        RiskLevel::review,
        "docker system df",
        std::nullopt},
    {"/home/ann/.docker/desktop/vms/0/data/Docker.raw",
        "linux.virtualization.docker-desktop-disk",
        StorageCategory::virtualMachines,
        RiskLevel::review,
        "docker system df",
        std::nullopt},
    {"/var/lib/flatpak/app/org.gimp.GIMP/x",
        "linux.apps.flatpak-system",
        StorageCategory::packagesAndArchives,
        RiskLevel::rebuildable,
        "flatpak uninstall --unused",
        std::nullopt},
    {"/home/ann/.local/share/Trash/files/x",
        "linux.apps.trash",
        StorageCategory::applicationData,
        RiskLevel::review,
        "gio trash --list",
        std::nullopt},
    {"/home/ann/.cache/thumbnails/normal/x.png",
        "linux.caches.thumbnails",
        StorageCategory::cachesAndLogs,
        RiskLevel::rebuildable,
        std::nullopt,
        std::nullopt},
    // Areas a normal user cannot list name a command that shows what they hold.
    {"/var/lib/libvirt/images/win11.qcow2",
        "linux.virtualization.libvirt-system-images",
        StorageCategory::virtualMachines,
        RiskLevel::review,
        "virsh -c qemu:///system vol-list --pool default --details",
        "win11.qcow2"},
    {"/var/lib/containers/storage/x",
        "linux.developer.podman-system",
        StorageCategory::developerTools,
        RiskLevel::review,
        "sudo podman system df",
        std::nullopt},
    {"/var/lib/snapd/snapshots/x.zip",
        "linux.apps.snap-snapshots",
        StorageCategory::applicationData,
        RiskLevel::review,
        "snap saved",
        std::nullopt},
    {"/.snapshots/12/snapshot/x",
        "linux.system.snapper-snapshots",
        StorageCategory::systemManaged,
        RiskLevel::review,
        "sudo snapper list",
        "12"},
};

// Pins the result for locations whose wording or judgement other code depends on. Changing a
// command, category or risk in the catalogue means changing the row here as well.
TEST(LinuxCatalogTest, UsersSeeTheOwningToolsCommandAndHowTheItemIsJudged)
{
    const ClassificationEngine engine(linuxProfile(), kHome, {});
    for (const UserView &view : kUserViews) {
        SCOPED_TRACE(view.path);
        const Classification result = engine.classify(fileObservation(std::string(view.path), 1));
        EXPECT_EQ(result.ruleID, view.ruleID);
        EXPECT_EQ(result.category, view.category);
        EXPECT_EQ(result.risk, view.risk);
        // Fatal, because the lines below read through the optional guidance. A failure ends the
        // test, and the trace names the path it stopped at.
        ASSERT_TRUE(result.guidance.has_value());
        EXPECT_EQ(result.guidance->command, view.command);
        // The classification carries the next step twice, directly and inside its guidance. For
        // items with a name of their own, such as a toolchain, this also shows that both copies
        // still agree after the engine has dealt with the item.
        EXPECT_EQ(result.nextStep, result.guidance->nextStep);
        EXPECT_EQ(result.reviewName, view.reviewName);
    }
}

// The command shown for the journal, journalctl --disk-usage, merely reports its size. The one
// that shrinks it stands in the prose of the next step, so it is looked for there, together with
// the remark on the rights it needs.
TEST(LinuxCatalogTest, TheJournalNamesItsVacuumCommandAndWhatItNeeds)
{
    const ClassificationEngine engine(linuxProfile(), kHome, {});
    const Classification journal = engine.classify(fileObservation("/var/log/journal/m/system.journal", 1));
    ASSERT_TRUE(journal.guidance.has_value());
    const std::string_view next = journal.guidance->nextStep;
    // The search text stops at the equals sign, so the suggested size can change without breaking
    // the test.
    EXPECT_NE(next.find("sudo journalctl --vacuum-size="), std::string_view::npos) << next;
    EXPECT_NE(next.find("administrator rights"), std::string_view::npos) << next;
}

// What the user reads for the locations of the Linux profile's second pass, through the whole
// engine (rules, then the generic areas): the name, the rule, the risk, the command shown, and a
// piece of the next step that says what to do.
struct RuleRow {
    // Rows cover catalogue rules and the engine's generic areas alike. In the generic ones the id
    // is in lower case while the name keeps its spelling: Xorg.0.log.old gives the id ending in
    // xorg.0.log and the name "Xorg.0.log". The endings .1, .2.gz, .old and a date such as
    // -20241201 are dropped, so a log and its copies share one id.
    std::string_view path;
    StorageEntryKind kind;
    std::string_view ruleID;
    std::string_view displayName;
    RiskLevel risk;
    std::optional<std::string_view> command;
    // A fragment and not the whole sentence, so that wording around it can be edited freely. An
    // empty fragment is found in any text; such a row checks the id, name, risk and command and
    // leaves the wording open.
    std::string_view nextStepPart; // found in the next step
};

const RuleRow kRuleTable[] = {
    // The download folder's partial folder is named with no command that empties the whole folder.
    {"/var/cache/apt/archives/partial",
        D,
        "linux.system.apt-partial-downloads",
        "APT Downloads in Progress",
        RiskLevel::expected,
        std::nullopt,
        "normally empty"},
    {"/var/lib/apt/lists/deb.debian.org_dists_bookworm_InRelease",
        F,
        "linux.system.apt-lists",
        "APT Package Lists",
        RiskLevel::rebuildable,
        std::nullopt,
        "sudo apt-get update"},
    {"/var/lib/dpkg/info/bash.list",
        F,
        "linux.system.dpkg-database",
        "Package Database (dpkg)",
        RiskLevel::expected,
        "dpkg-query --list",
        "never change files here"},
    {"/var/lib/rpm/rpmdb.sqlite",
        F,
        "linux.system.rpm-database",
        "Package Database (RPM)",
        RiskLevel::expected,
        "rpm --query --all",
        "never change files here"},
    // Core dumps are removed by the system on its own: not "Keep".
    {"/var/lib/systemd/coredump/core.app.1000.zst",
        F,
        "linux.system.core-dumps",
        "Crash Reports (Core Dumps)",
        RiskLevel::review,
        "coredumpctl list",
        "removes old dumps on its own"},
    // The login records, with their rotated copies.
    {"/var/log/wtmp",
        F,
        "linux.generic.log.wtmp",
        "Login History (wtmp)",
        RiskLevel::expected,
        "last",
        "logrotate starts a new one every month"},
    {"/var/log/btmp.1",
        F,
        "linux.generic.log.btmp",
        "Failed Login Attempts (btmp)",
        RiskLevel::expected,
        "sudo lastb",
        "logrotate"},
    {"/var/log/lastlog",
        F,
        "linux.generic.log.lastlog",
        "Last Login Times (lastlog)",
        RiskLevel::expected,
        "lastlog",
        "little space"},
    {"/var/log/faillog",
        F,
        "linux.generic.log.faillog",
        "Failed Login Counts (faillog)",
        RiskLevel::expected,
        std::nullopt,
        "little space"},
    // A current log and its rotated copies are one item named after the log.
    {"/var/log/dpkg.log",
        F,
        "linux.generic.log.dpkg.log",
        "dpkg.log",
        RiskLevel::review,
        std::nullopt,
        "still being written to"},
    {"/var/log/dpkg.log.1",
        F,
        "linux.generic.log.dpkg.log",
        "dpkg.log",
        RiskLevel::review,
        std::nullopt,
        "Leave the older copies to logrotate"},
    {"/var/log/syslog.2.gz", F, "linux.generic.log.syslog", "syslog", RiskLevel::review, std::nullopt, "logrotate"},
    {"/var/log/messages-20241201",
        F,
        "linux.generic.log.messages",
        "messages",
        RiskLevel::review,
        std::nullopt,
        "logrotate"},
    {"/var/log/Xorg.0.log.old",
        F,
        "linux.generic.log.xorg.0.log",
        "Xorg.0.log",
        RiskLevel::review,
        std::nullopt,
        "logrotate"},
    // Common system folders by their proper names.
    {"/var/lib/apt/extended_states",
        F,
        "linux.generic.var-lib.apt",
        "APT System Data",
        RiskLevel::expected,
        std::nullopt,
        ""},
    {"/var/lib/postgresql/15/main/x",
        F,
        "linux.generic.var-lib.postgresql",
        "PostgreSQL System Data",
        RiskLevel::expected,
        std::nullopt,
        ""},
    {"/var/lib/polkit-1/x",
        F,
        "linux.generic.var-lib.polkit-1",
        "polkit System Data",
        RiskLevel::expected,
        std::nullopt,
        ""},
    {"/var/cache/man-db/index.db",
        F,
        "linux.generic.var-cache.man-db",
        "man-db System Cache",
        RiskLevel::rebuildable,
        std::nullopt,
        ""},
    {"/var/lib/xml-core/catalog",
        F,
        "linux.generic.var-lib.xml-core",
        "XML Catalogs System Data",
        RiskLevel::expected,
        std::nullopt,
        ""},
    {"/var/log/NetworkManager/x",
        F,
        "linux.generic.log.networkmanager",
        "NetworkManager Logs",
        RiskLevel::review,
        std::nullopt,
        ""},
    // Version managers: one item per version, with the tool's own commands.
    {"/home/ann/.pyenv/versions/3.11.7/lib/x.so",
        F,
        "linux.developer.pyenv-versions",
        "Python Versions (pyenv)",
        RiskLevel::review,
        "pyenv versions",
        "To remove this one, run: pyenv uninstall 3.11.7"},
    {"/home/ann/.nvm/versions/node/v20.11.0/bin/node",
        F,
        "linux.developer.nvm-versions",
        "Node.js Versions (nvm)",
        RiskLevel::review,
        "nvm ls",
        "To remove this one, run: nvm uninstall v20.11.0"},
    {"/home/ann/.rbenv/versions/3.3.0/bin/ruby",
        F,
        "linux.developer.rbenv-versions",
        "Ruby Versions (rbenv)",
        RiskLevel::review,
        "rbenv versions",
        "To remove this one, run: rbenv uninstall 3.3.0"},
    {"/home/ann/.asdf/installs/nodejs/20.11.0/bin/node",
        F,
        "linux.developer.asdf-installs",
        "Tool Versions (asdf)",
        RiskLevel::review,
        "asdf list",
        "asdf uninstall followed by the tool"},
    {"/home/ann/.sdkman/candidates/java/21.0.2-tem/bin/java",
        F,
        "linux.developer.sdkman-candidates",
        "SDKs (SDKMAN!)",
        RiskLevel::review,
        "sdk list",
        "sdk uninstall"},
    {"/home/ann/.local/share/mise/installs/python/3.12.1/bin/python",
        F,
        "linux.developer.mise-installs",
        "Tool Versions (mise)",
        RiskLevel::review,
        "mise ls",
        "mise uninstall"},
    {"/home/ann/.cache/mise/x",
        F,
        "linux.developer.mise-cache",
        "mise Cache",
        RiskLevel::rebuildable,
        "mise cache clear",
        "installed versions stay"},
    {"/home/ann/.rustup/toolchains/nightly-x86_64-unknown-linux-gnu/lib/x.so",
        F,
        "linux.developer.rustup-toolchains",
        "Rust Toolchains",
        RiskLevel::rebuildable,
        "rustup toolchain list",
        "To remove this one, run: rustup toolchain uninstall nightly-x86_64-unknown-linux-gnu"},
};

// Sends each row through the whole engine, so rules and generic areas are judged by the same
// checks. A path no rule claims, such as /var/lib/apt/extended_states, must still come back with a
// name, a risk and guidance.
TEST(LinuxCatalogTest, TheRuleTableSaysWhatEachLocationIsAndWhatToDo)
{
    const ClassificationEngine engine(linuxProfile(), kHome, {});
    for (const RuleRow &row : kRuleTable) {
        SCOPED_TRACE(row.path);
        const Classification result = engine.classify(observationOf(row.path, row.kind));
        EXPECT_EQ(result.ruleID, row.ruleID);
        EXPECT_EQ(result.displayName, row.displayName);
        EXPECT_EQ(result.risk, row.risk);
        ASSERT_TRUE(result.guidance.has_value());
        EXPECT_EQ(result.guidance->command, row.command);
        // Searches the finished next step, after the engine has put in what belongs to the item.
        // For the pyenv row the fragment includes "pyenv uninstall 3.11.7", whose version is taken
        // from the path.
        EXPECT_NE(result.nextStep.view().find(row.nextStepPart), std::string_view::npos) << result.nextStep;
        EXPECT_EQ(result.nextStep, result.guidance->nextStep);
        // Stricter than the check on the rules themselves: here the next step alone has to mention
        // the rights, and a fallback step does not count, since the next step is what stands
        // beside the command.
        if (row.command && row.command->starts_with("sudo ")) {
            EXPECT_NE(result.nextStep.view().find("administrator rights"), std::string_view::npos) << result.nextStep;
        }
    }
}

// An item's own command takes the folder's name as one shell word, and is left out when the name
// could read as an option or holds what a terminal would not show as it is.
TEST(LinuxCatalogTest, AnItemsOwnCommandQuotesItsNameOrIsLeftOut)
{
    // A folder name and the removal command expected for it. The names contain no slash, as one
    // would split the name into two folders and only the first part would be the item.
    struct Case {
        std::string_view name;
        std::optional<std::string_view> command; // what follows "run: ", or none
    };
    // Names of letters, digits and dots stay bare, while others are put in single quotes, in which
    // a shell expands nothing. A single quote cannot stand inside such quotes, so it's becomes
    // 'it'\''s': close, an escaped quote, open again. A leading dash would read as an option even
    // when quoted. Line breaks, tabs, escape codes and bytes beyond ASCII give no command either.
    const Case cases[] = {
        {"3.11.7", "pyenv uninstall 3.11.7"},
        {"my env", "pyenv uninstall 'my env'"},
        {"x;rm -rf ~", "pyenv uninstall 'x;rm -rf ~'"},
        {"$(reboot)", "pyenv uninstall '$(reboot)'"},
        {"it's", "pyenv uninstall 'it'\\''s'"},
        {"`id`", "pyenv uninstall '`id`'"},
        {"-f", std::nullopt},
        {"--all", std::nullopt},
        {"a\nb", std::nullopt},
        {"tab\there", std::nullopt},
        {"esc\x1b[31m", std::nullopt},
        {"caf\xc3\xa9", std::nullopt},
    };
    const ClassificationEngine engine(linuxProfile(), kHome, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(kHome) + "/.pyenv/versions/" + std::string(c.name) + "/bin/python";
        const Classification result = engine.classify(fileObservation(path, 1));
        // Settles the rule first and stops if it is wrong. Otherwise a row that expects no command
        // could pass merely because the path had landed on some other rule.
        ASSERT_EQ(result.ruleID, "linux.developer.pyenv-versions");
        // The item keeps its folder name unchanged, without quotes, even in the rows where no
        // command is offered. Quoting concerns the command alone.
        EXPECT_EQ(result.reviewName, Text(c.name));
        const std::string_view next = result.nextStep.view();
        const std::size_t run = next.find("To remove this one, run: ");
        // Without a command the whole lead-in has to be missing, not just the command after it, so
        // that the text does not end in an unfinished "run: ".
        if (!c.command) {
            EXPECT_EQ(run, std::string_view::npos) << next;
            continue;
        }
        // Has to stop the test before the position is used. npos is the largest value of its type,
        // so adding 25 would wrap round to 24 and the next line would compare an unrelated piece
        // of text.
        ASSERT_NE(run, std::string_view::npos) << next;
        // 25 is the length of "To remove this one, run: " including its last space, and has to
        // change with that text. The rest is compared up to the end, so the command must close the
        // next step with nothing after it, not even a full stop that could be copied along.
        EXPECT_EQ(next.substr(run + 25), *c.command);
    }
}

} // namespace
} // namespace orvik
