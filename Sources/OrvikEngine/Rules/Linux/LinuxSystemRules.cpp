/*
 * Builds the rules that recognise system-managed areas of a Linux disk by absolute path and say
 * what removing them would cost. Each rule pairs a description (id, matcher, category, risk) with
 * a review (consequence, recovery, next step, and where available a command and a manual page),
 * and literalRule joins the two. Two helpers fill in the texts for swap files and package
 * databases, and a few constants are shared by the two kernel rules. all() assembles everything
 * into one list on its first call, and LinuxRules::all() copies that list to the front of the
 * whole catalogue.
 */
#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleIds.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxSystemRules
{
namespace
{

using RuleSetSupport::LiteralReview;
using RuleSetSupport::LiteralRule;
using RuleSetSupport::literalRule;

// The kernel folders and /boot are reviewed alike: packages own them, never the user.
constexpr std::string_view kKernelPackagesCommand = "apt list --installed 'linux-image*'";
// The single quotes are part of the command: without them a shell could expand the asterisk
// against file names in the current folder before apt saw it. With them, apt receives the pattern
// itself and lists installed packages whose names begin with linux-image, such as
// linux-image-amd64. The command only lists and needs no administrator rights, which fits the next
// steps of both kernel rules, where it is introduced as listing the installed kernel packages.
// Replacing it with a command that changes anything would contradict those texts.
constexpr std::string_view kKernelFallbackTitle = "Removing an old kernel safely";
// Stands first in the fallback steps of both kernel rules, ahead of the advice on removal, because
// the reader has to know which kernel is running before taking any away. uname -r prints the
// release of the running kernel, and that is also the name of its folder under /usr/lib/modules,
// so the output can be matched directly with what the modules rule shows. The older kernel is kept
// as something to start from if the newer one fails. This step holds on any distribution, unlike
// the next one.
constexpr std::string_view kKeepRunningKernel =
    "Check which kernel is running with uname -r and keep it, along with one older kernel you know starts.";
// Names Debian and Ubuntu because the kernel rules match by path alone, so readers on systems
// without APT see this step too. An example of the rule it describes, with kernels 1, 2 and 3
// installed: while 3 is running, the running and the newest kernel are the same, so 3 and 2 stay
// and 1 may go; while 1 is running, 1 and 3 stay and 2 may go. The adjacent literals are joined
// with nothing between them, so each piece except the last must end in its own space.
constexpr std::string_view kAptAutoremoveKernels =
    "On Debian and Ubuntu, sudo apt autoremove removes kernels APT no longer needs. It keeps the kernel you are "
    "running and the newest one (and the one before it when those are the same). Read its list before you confirm: "
    "it can include other packages too.";
// Holds only the path, with its leading slash; the host comes separately from
// DocumentationSites::kDebianManpages. Both kernel rules use the apt page because their command
// and their removal step are apt subcommands, while the three rules for APT's own folders point to
// the apt-get page. The first path segment names the Debian release, and every manual path in this
// file begins with the same one. A move to another release has to change them together, along with
// the two texts that describe how Debian 12 treats core dumps and /var/tmp.
constexpr std::string_view kAptManualPage = "/bookworm/apt/apt.8.en.html";

// Both common names of a swap file are reviewed alike.
PathRule swapFile(std::string_view id, std::string_view path)
{
    // Only the id and the path vary, so the two callers produce rules with identical texts:
    // kSwapFile with "/swapfile" and kSwapImage with "/swap.img". The order inside the first
    // fallback step matters. swapoff comes first because the kernel may still hold memory pages in
    // the file, and the fstab entry goes before the file because a leftover entry would make the
    // next start look for swap that no longer exists. swapon --show only reports, and it prints
    // nothing when no swap is active, which tells a file in use from one that is merely present.
    return literalRule(
        LiteralRule{
            .id = id,
            .matcher = RuleMatcher::absolutePrefix(path),
            .category = StorageCategory::systemManaged,
            .displayName = "Swap File",
            .owner = "Linux",
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "Disk space the system uses as extra working memory when RAM runs short.",
            .whyLarge = "Its size is set when it is created, often to several gigabytes; it does not grow on its own.",
        },
        LiteralReview{
            .kind = ReviewKind::system,
            .consequence = "Removing it by hand while it is in use is unsafe, and the system would still try to use "
                           "it at the next start.",
            .recovery = "A swap file can be created again with mkswap and swapon, which needs administrator rights.",
            .nextStep = "Run the command to see the swap in use and its size. Change its size only by following your "
                        "system’s own instructions.",
            .fallbackTitle = "If you want a smaller swap file",
            .fallbackSteps = {"Turn it off with swapoff and remove it from /etc/fstab before removing the file; both "
                              "need administrator rights.",
                "Keep enough swap if you use hibernation: the system saves memory to it."},
            .command = "swapon --show",
            .sourceHost = DocumentationSites::kDebianManpages,
            .sourcePath = "/bookworm/mount/swapon.8.en.html",
        });
}

// The package database of each package manager is reviewed alike: only the package manager may
// change it.
PathRule packageDatabase(std::string_view id,
    std::string_view path,
    std::string_view displayName,
    std::string_view owner,
    std::string_view command,
    std::string_view sourcePath)
{
    // The host depends on the path, so a rule has either both halves of a documentation link or
    // neither. For dpkg the path is "/bookworm/dpkg/dpkg-query.1.en.html" and the host is the
    // Debian manual site; RPM and pacman pass {}, which makes an empty view, and the host becomes
    // empty as well. The empty host is spelled std::string_view() because a braced {} cannot be an
    // operand of ?:. All six parameters have the same type, so the compiler will not notice
    // swapped arguments. The command must only list installed packages, since the fixed next step
    // says that it does.
    return literalRule(
        LiteralRule{
            .id = id,
            .matcher = RuleMatcher::absolutePrefix(path),
            .category = StorageCategory::systemManaged,
            .displayName = displayName,
            .owner = owner,
            .risk = RiskLevel::expected,
            .confidence = Confidence::high,
            .explanation = "The package manager’s record of every installed package and the files it placed on "
                           "this system.",
            .whyLarge = "It grows with the number of installed packages; it is seldom large.",
        },
        LiteralReview{
            .kind = ReviewKind::system,
            .consequence = "The package manager no longer knows what is installed: updates, installs and removals "
                           "fail or damage the system.",
            .recovery = "A lost package database comes back only from a backup of it.",
            .nextStep = "Leave this to the package manager and never change files here. The command lists the "
                        "installed packages; removing packages you no longer use is what makes room.",
            .fallbackTitle = "Making room",
            .fallbackSteps = {"Remove software you no longer use with the package manager; it updates this record "
                              "itself."},
            .command = command,
            .sourceHost = sourcePath.empty() ? std::string_view() : DocumentationSites::kDebianManpages,
            .sourcePath = sourcePath,
        });
}

} // namespace

// Packages, kernels, logs and other areas the system looks after itself. Nothing else lies below
// these folders, and the snapshot folders hold copies of everything else, so this set is tried
// first.
const std::vector<PathRule> &all()
{
    // The order matters for one pair: /var/cache/apt/archives/partial lies inside
    // /var/cache/apt/archives. A file partial/x.deb there begins with both prefixes, so with the
    // pair reversed it would be described as a finished, rebuildable download and offered the
    // clean command. No other two prefixes here contain one another. That clean command is the
    // only one in this list that deletes anything; the rest only show information, and a new
    // entry's next step should say which kind it has. Designated fields must follow their
    // declaration order, and a field left out, such as Timeshift's source, keeps its default.
    static const std::vector<PathRule> rules = {
        // Inside APT's download folder, so tried before it.
        literalRule(
            {
                .id = LinuxRuleIds::kAptPartialDownloads,
                .matcher = RuleMatcher::absolutePrefix("/var/cache/apt/archives/partial"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "APT Downloads in Progress",
                .owner = "APT",
                .risk = RiskLevel::expected,
                .confidence = Confidence::high,
                .explanation = "Where APT keeps a package file while it downloads it. It is normally empty: each "
                               "finished file moves to the download folder.",
                .whyLarge = "Only an interrupted download leaves a file behind here, and APT picks it up again at "
                            "the next download.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "A download that is running fails and has to start again.",
                .recovery = "APT downloads the package again the next time it needs it.",
                .nextStep = "Nothing to do: this folder is normally empty, and only APT writes here. It opens only "
                            "with administrator rights.",
                .fallbackTitle = "Still not empty?",
                .fallbackSteps = {"A file here is left from a download that stopped; APT continues or replaces it "
                                  "the next time it downloads that package."},
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/apt/apt-get.8.en.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kAptArchives,
                .matcher = RuleMatcher::absolutePrefix("/var/cache/apt/archives"),
                .category = StorageCategory::packagesAndArchives,
                .displayName = "APT Package Downloads",
                .owner = "APT",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Package files APT downloaded to install or update software on this computer.",
                .whyLarge = "apt-get and some automatic update tools keep every package file they download; the apt "
                            "command removes its own after a successful install.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Installing those packages again means downloading them again; without a network "
                               "connection that fails.",
                .recovery = "APT downloads the files again from your package sources when it needs them, as long as "
                            "those versions are still offered.",
                .nextStep = "Run the command to empty APT’s download folder. It needs administrator rights.",
                .fallbackTitle = "Before emptying the download folder",
                .fallbackSteps = {"To remove only package files that can no longer be downloaded, run sudo apt-get "
                                  "autoclean instead.",
                    "Keep package files you saved here on purpose, such as an older version you rely on: your "
                    "package sources may no longer offer it.",
                    "The partial folder inside holds downloads in progress; it opens only with administrator rights "
                    "and is normally empty."},
                .command = "sudo apt-get clean",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/apt/apt-get.8.en.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kAptLists,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/apt/lists"),
                .category = StorageCategory::systemManaged,
                .displayName = "APT Package Lists",
                .owner = "APT",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "The lists of packages that your package sources offer, which APT downloads each time "
                               "it updates.",
                .whyLarge = "Every package source adds its own lists, and sources that offer many packages or "
                            "several architectures have large ones.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Until the lists are downloaded again, APT cannot install or upgrade anything and "
                               "does not know which updates exist.",
                .recovery = "sudo apt-get update downloads the lists again from your package sources; they come "
                            "back at about the same size.",
                .nextStep = "Leave these to APT: removing them frees space only until the next sudo apt-get update, "
                            "which downloads them again. To make them smaller for good, remove package sources you "
                            "no longer use.",
                .fallbackTitle = "Lists larger than expected?",
                .fallbackSteps = {"Look in /etc/apt/sources.list and /etc/apt/sources.list.d for sources you no "
                                  "longer need.",
                    "Source-code lists (deb-src) and extra architectures each add a full set of lists."},
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/apt/apt-get.8.en.html",
            }),
        packageDatabase(LinuxRuleIds::kDpkgDatabase,
            "/var/lib/dpkg",
            "Package Database (dpkg)",
            "dpkg",
            "dpkg-query --list",
            "/bookworm/dpkg/dpkg-query.1.en.html"),
        packageDatabase(
            LinuxRuleIds::kRpmDatabase, "/var/lib/rpm", "Package Database (RPM)", "RPM", "rpm --query --all", {}),
        packageDatabase(LinuxRuleIds::kPacmanDatabase,
            "/var/lib/pacman",
            "Package Database (pacman)",
            "pacman",
            "pacman --query",
            {}),
        literalRule(
            {
                .id = LinuxRuleIds::kJournal,
                .matcher = RuleMatcher::absolutePrefix("/var/log/journal"),
                .category = StorageCategory::systemManaged,
                .displayName = "System Journal",
                .owner = "systemd-journald",
                .risk = RiskLevel::expected,
                .confidence = Confidence::high,
                .explanation = "The log of messages from the system, its services and apps, kept across restarts.",
                .whyLarge = "The journal grows until it reaches its limit. Unless configured otherwise, that is 10% of "
                            "the file system and never more than 4 GiB.",
            },
            {
                .kind = ReviewKind::system,
                .consequence =
                    "Older log history disappears, including records that could explain a past crash or problem.",
                .recovery = "Removed log history cannot be restored.",
                .nextStep = "Run the command to see how much space the journal uses. To shrink it, sudo journalctl "
                            "--vacuum-size=500M removes the oldest records until it is below 500 MB; that needs "
                            "administrator rights.",
                .fallbackTitle = "Keeping the journal smaller",
                .fallbackSteps = {"Let journalctl remove old records rather than deleting files by hand; it removes "
                                  "only whole archived files, never the ones in use.",
                    "To change the limit for good, set SystemMaxUse= in journald.conf; that needs administrator "
                    "rights.",
                    "If the journal fills quickly, look for a service that logs the same message over and over."},
                .command = "journalctl --disk-usage",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/systemd/journald.conf.5.en.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kCoreDumps,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/systemd/coredump"),
                .category = StorageCategory::systemManaged,
                .displayName = "Crash Reports (Core Dumps)",
                .owner = "systemd-coredump",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Memory snapshots saved when programs crashed, kept for investigating those crashes.",
                .whyLarge = "A dump can be as large as the memory the program used, and a program that crashes "
                            "repeatedly leaves one each time.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "The evidence for those crashes is gone, so they can no longer be investigated.",
                .recovery = "A removed core dump cannot be restored; only a new crash creates a new one.",
                .nextStep = "Run the command to list the saved crashes. Keep a dump only while you need it to report "
                            "or investigate a crash: the system removes old dumps on its own.",
                .fallbackTitle = "If crash reports keep filling the disk",
                .fallbackSteps = {"Find the program that crashes again and again in the list, and update or report "
                                  "it; removing dumps does not stop new ones.",
                    "The space dumps may use is set by MaxUse= and KeepFree= in coredump.conf; changing it needs "
                    "administrator rights.",
                    "Some systems also delete old dumps on a schedule; Debian 12 removes them after three days."},
                .command = "coredumpctl list",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/systemd-coredump/coredump.conf.5.en.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kKernelModules,
                .matcher = RuleMatcher::absolutePrefix("/usr/lib/modules"),
                .category = StorageCategory::systemManaged,
                .displayName = "Kernel Modules",
                .owner = "Kernel packages",
                .risk = RiskLevel::expected,
                .confidence = Confidence::high,
                .explanation = "Drivers and other parts of each installed Linux kernel, one folder per kernel version.",
                .whyLarge = "Every installed kernel brings its own full set of modules, and older kernels stay until "
                            "they are removed.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "A kernel whose modules are missing may no longer start, or may start without drivers "
                               "for your hardware.",
                .recovery = "Reinstalling that kernel’s package brings the modules back; a deleted folder is not "
                            "recreated otherwise.",
                .nextStep = "Remove old kernels only with your package manager, never by deleting folders here. The "
                            "command lists the installed kernel packages.",
                .fallbackTitle = kKernelFallbackTitle,
                .fallbackSteps = {kKeepRunningKernel, kAptAutoremoveKernels},
                .command = kKernelPackagesCommand,
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kAptManualPage,
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kBoot,
                .matcher = RuleMatcher::absolutePrefix("/boot"),
                .category = StorageCategory::systemManaged,
                .displayName = "Boot Files & Kernels",
                .owner = "Kernel packages and boot loader",
                .risk = RiskLevel::expected,
                .confidence = Confidence::high,
                .explanation = "The kernels, startup images and boot loader files the computer needs to start.",
                .whyLarge = "Each installed kernel keeps its own kernel file and startup image here. On some systems "
                            "/boot is a small separate partition, so a few old kernels can fill it.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "The computer may fail to start, or start only an older kernel.",
                .recovery = "Repairing it may need a rescue system to reinstall the kernel and boot loader.",
                .nextStep = "Never delete files here by hand. Remove old kernels with your package manager; the "
                            "command lists the installed kernel packages.",
                .fallbackTitle = kKernelFallbackTitle,
                .fallbackSteps = {kKeepRunningKernel, kAptAutoremoveKernels},
                .command = kKernelPackagesCommand,
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = kAptManualPage,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kKeptTemporaryFiles,
                .matcher = RuleMatcher::absolutePrefix("/var/tmp"),
                .category = StorageCategory::systemManaged,
                .displayName = "Kept Temporary Files",
                .owner = "The system and apps",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Temporary files that programs expect to survive a restart.",
                .whyLarge = "Programs can leave large files here and forget them. Some systems delete files unused "
                            "for 30 days; Debian 12 does not clean this folder on its own.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "A program may lose unfinished work it kept here, such as an interrupted download or "
                               "a recovery file.",
                .recovery = "Files removed from here cannot be restored; the program that made them may create new "
                            "ones.",
                .nextStep = "Look at the largest items and who owns them. Remove only files you recognize whose "
                            "program is not running.",
                .fallbackTitle = "Before removing anything",
                .fallbackSteps = {"Items named systemd-private-… belong to services; leave them alone.",
                    "Keep files you cannot identify, especially those owned by other users or by the system.",
                    "A restart does not empty this folder."},
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/systemd/tmpfiles.d.5.en.html",
            }),
        swapFile(LinuxRuleIds::kSwapFile, "/swapfile"),
        swapFile(LinuxRuleIds::kSwapImage, "/swap.img"),
        literalRule(
            {
                .id = LinuxRuleIds::kSnapperSnapshots,
                .matcher = RuleMatcher::absolutePrefix("/.snapshots"),
                .category = StorageCategory::systemManaged,
                .displayName = "System Snapshots (Snapper)",
                .owner = "Snapper",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Earlier states of the system that Snapper saved, often before and after software "
                               "changes, so you can roll back.",
                .whyLarge = "Each snapshot looks like a full copy of the system but shares unchanged data with the "
                            "others, so folder sizes overstate its cost. Files you delete stay in older snapshots "
                            "until those are removed.",
            },
            {
                .kind = ReviewKind::backup,
                .consequence = "You can no longer roll the system back to the removed points in time.",
                .recovery = "A removed snapshot cannot be restored.",
                .nextStep = "Run the command to list the snapshots with their dates and descriptions; it needs "
                            "administrator rights. Remove old ones with snapper, never by deleting folders.",
                .fallbackTitle = "Reviewing snapshots",
                .fallbackSteps = {"Keep the snapshot you would roll back to if the latest update went wrong.",
                    "How many snapshots Snapper keeps is set in /etc/snapper/configs; changing it needs "
                    "administrator rights.",
                    "Removing a snapshot frees only data that no other snapshot and the running system still use."},
                .command = "sudo snapper list",
                .sourceHost = DocumentationSites::kDebianManpages,
                .sourcePath = "/bookworm/snapper/snapper.8.en.html",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kTimeshiftSnapshots,
                .matcher = RuleMatcher::absolutePrefix("/timeshift"),
                .category = StorageCategory::systemManaged,
                .displayName = "System Snapshots (Timeshift)",
                .owner = "Timeshift",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Copies of the system that Timeshift saved so you can return it to an earlier state.",
                .whyLarge = "Each snapshot looks like a complete copy of the system, but unchanged files are shared "
                            "between snapshots, so folder sizes overstate their cost.",
            },
            {
                .kind = ReviewKind::backup,
                .consequence = "You can no longer restore the system to the removed points in time.",
                .recovery = "A removed snapshot cannot be restored.",
                .nextStep = "Run the command to list the snapshots; it needs administrator rights. Remove old ones in "
                            "Timeshift, not by deleting folders.",
                .fallbackTitle = "Reviewing snapshots",
                .fallbackSteps = {"Keep at least one recent snapshot you would restore if an update went wrong.",
                    "Timeshift’s schedule settings decide how many snapshots of each kind it keeps.",
                    "Timeshift protects system files only; your documents need a separate backup."},
                .command = "sudo timeshift --list",
            }),
    };
    // Hands out a reference to the one list, not a copy. The list is const and is not changed
    // after it has been built, so references and iterators into it stay valid until the program
    // shuts down, and several threads may read it at once without a lock. If building it throws,
    // for example when memory runs out, the static counts as not initialised and the next call
    // tries again from the start. LinuxRules::all() copies the elements into its own vector, so
    // the catalogue holds its own PathRule objects.
    return rules;
}

} // namespace orvik::LinuxSystemRules
