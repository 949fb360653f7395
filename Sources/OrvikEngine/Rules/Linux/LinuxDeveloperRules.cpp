/*
 * Builds the table of places where developer tools on Linux leave large files, and hands out one
 * constant reference to it. Each entry joins two records: the first says which path it covers, who
 * owns it and how risky removal is, the second holds the advice for it. literalRule turns such a
 * pair into a PathRule. Wording that several entries share sits in constants, and two helpers fill
 * in the entries for conda and Ollama, which differ only in a few values. The table is built on
 * the first call of all() and stays unchanged after that. Where one entry's path lies inside
 * another's, the inner path is listed first.
 */
#include <utility>

#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleIds.h"
#include "OrvikEngine/Rules/Linux/LinuxRuleSets.h"
#include "OrvikEngine/Rules/RuleSets.h"

namespace orvik::LinuxDeveloperRules
{
namespace
{

using RuleSetSupport::LiteralReview;
using RuleSetSupport::LiteralRule;
using RuleSetSupport::literalRule;

// A fallback step shared by the npm, pip and uv entries and both Yarn entries, so it speaks of
// "packages" and names no tool. For the two Yarn caches it is the whole list of steps; for uv it
// comes second, after the note about waiting for running commands. Cargo, Gradle and Go also warn
// about working without a network, but in words of their own, because they fetch during a build
// rather than during a separate install. Like the other constants here, it is a constexpr view of
// a string literal, so it is ready before any code runs and stays valid until the program ends.
constexpr std::string_view kKeepForOffline = "Keep the cache if you install packages without a network connection.";
// Goes with the same five entries as kKeepForOffline: this text says what removal costs, and that
// one says who should not pay it. It fits a cache whose loss costs only time and a connection,
// which is why all five carry RiskLevel::rebuildable. The word "installs" matters: Cargo, Maven
// and Go download while building, so their entries say "build" or "builds" instead. Before using
// this text for another tool, check that its packages arrive through an install step and that
// nothing in the folder exists only there.
constexpr std::string_view kDownloadAgainConsequence =
    "The next installs download the packages again, and fail without a network connection.";

// Docker Engine, as a system service or under the user's own account.
constexpr std::string_view kDockerWhyLarge =
    "Docker keeps every image it pulls or builds, stopped containers, volumes and build cache until you remove them.";
// Used for the system-wide engine and the rootless one, which keep the same kinds of data in
// different folders. The entry for .docker has a consequence of its own, since settings and
// sign-ins are at stake there, not volumes. The mention of databases is the reason both engine
// entries are ReviewKind::persistentData with RiskLevel::review, although images alone could be
// fetched again: one folder holds both kinds, so the advice has to follow the part that cannot be
// replaced.
constexpr std::string_view kDockerConsequence =
    "Removing files here by hand can break Docker and lose the data in volumes, such as databases.";
// Shared by four entries: both Docker engines and both Podman storages. It therefore names no
// tool, and a change that mentions Docker would show up under Podman too. The two halves keep
// apart what can be recreated and what cannot. For example, a database image can be pulled again
// in minutes, but the tables that its container wrote to a volume are not part of that image and
// do not come back with it.
constexpr std::string_view kDockerRecovery =
    "Images can be pulled or built again; volume data comes back only from your own backups.";
// Heads the three steps kDockerPrune, kDockerPruneAll and kDockerHandsOff in both engine entries.
// The two Podman entries use the same words but write them out in place, so a new wording here
// does not reach them and has to be repeated there if the headings are to stay alike.
constexpr std::string_view kDockerFallbackTitle = "Making room safely";
// First of the three Docker steps, and the one that names the command, so it has to stay ahead of
// kDockerPruneAll, which only says "Add -a". Without options the command takes dangling images,
// meaning those without a tag that no tagged image builds on; an image with a tag stays even if no
// container uses it. Volumes are left out unless asked for, because they hold the data that
// kDockerRecovery says cannot be fetched again. The command shown with both entries, docker system
// df, only reports sizes, so this step is where removal is first described.
constexpr std::string_view kDockerPrune =
    "docker system prune removes stopped containers, unused networks, dangling images and build cache. It keeps "
    "volumes unless you add --volumes; add that only when you know no volume holds data you need.";
// Continues kDockerPrune and makes no sense without it, since it names an option but not the
// command. The option widens the choice of images from dangling ones to every image that no
// container uses. Say there are three tagged images and one running container based on the first:
// the plain command keeps all three, while with -a the second and third go and must be pulled or
// built again. An image used only by a stopped container goes as well, because the same command
// removes that container.
constexpr std::string_view kDockerPruneAll =
    "Add -a only if you are happy to pull or build every image no container uses again.";
// Closes the list of steps in both engine entries, after the two that show how to free space with
// Docker's own command. The rule exists because Docker stores images as layers that several images
// may share, and keeps records that point to those layers. A folder deleted by hand can take away
// a layer that another image still needs, while the records go on listing it. kPodmanHandsOff is
// the matching step for Podman.
constexpr std::string_view kDockerHandsOff = "Never delete files here directly; let Docker remove what it owns.";

// Podman and the other tools that share its container storage.
constexpr std::string_view kPodmanWhyLarge =
    "Every image pulled or built and every stopped container stays here until you remove it.";
// Used for both the system-wide storage and the one in the home folder. It puts the loss of
// container data first, because a stopped container still keeps the files written inside it until
// it is removed, and those files are in no image. That is why both entries are
// ReviewKind::persistentData with RiskLevel::review. The second half warns of harm to the storage
// itself, which matches the last step, kPodmanHandsOff. What can be brought back is told by
// kDockerRecovery, which these entries share with Docker.
constexpr std::string_view kPodmanConsequence =
    "Containers lose their data and images must be pulled or built again; removing files by hand can damage the "
    "storage.";
// Last step in both Podman entries, after the one that describes podman system prune. It names
// Podman alone, although the explanations say that Buildah and related tools keep images in the
// same storage. Deleting files by hand would therefore affect those tools as well. The prune step
// itself is not shared as a constant, because the system-wide entry needs sudo in front of the
// command and the entry for the user's own account does not.
constexpr std::string_view kPodmanHandsOff = "Never delete files here directly; let Podman remove what it owns.";
// Only the path half of a reference: the host is given separately through sourceHost, and the path
// starts with a slash as every sourcePath in this table does. Both Podman entries can share it
// because they suggest the same command, podman system df, once with sudo and once without. If one
// entry is given a different command, it needs a page of its own instead of this constant.
constexpr std::string_view kPodmanPage = "/en/latest/markdown/podman-system-df.1.html";

// Conda's package caches, in its own folder or inside a Miniconda or Anaconda installation.
PathRule condaPackages(std::string_view id, std::string_view folder, std::string_view displayName)
{
    // Called three times, for .conda/pkgs, miniconda3/pkgs and anaconda3/pkgs. The folder is given
    // relative to the home folder, without a leading slash, because it goes to homePrefix; an
    // installation elsewhere is not covered. The kind is downloads, yet the risk is review rather
    // than rebuildable: environments may share files with the cache, so losing it can break them,
    // and a new download does not repair them. The command keeps --dry-run so that running it as
    // written removes nothing; the next step explains how to go further. Changing any text here
    // changes all three entries.
    return literalRule(
        LiteralRule{
            .id = id,
            .matcher = RuleMatcher::homePrefix(folder),
            .category = StorageCategory::developerTools,
            .displayName = displayName,
            .owner = "conda",
            .risk = RiskLevel::review,
            .confidence = Confidence::high,
            .explanation = "Packages conda downloaded and unpacked; your environments are built from them.",
            .whyLarge =
                "conda keeps every package version it has installed, including versions no environment uses any more.",
        },
        LiteralReview{
            .kind = ReviewKind::downloads,
            .consequence = "Environments whose packages link back to this cache can break, and later installs "
                           "download packages again.",
            .recovery = "conda downloads packages again when it needs them; a broken environment has to be created "
                        "again.",
            .nextStep = "Run the command to see what conda clean --all would remove without removing anything; run it "
                        "without --dry-run to clean. Never add --force-pkgs-dirs: it removes the whole cache and "
                        "breaks environments linked to it.",
            .fallbackTitle = "Before cleaning",
            .fallbackSteps = {"conda’s own help warns that cleaning unused packages does not check for environments "
                              "that link back to the cache with symlinks.",
                "Do not delete this folder by hand; environments may share files with it."},
            .command = "conda clean --all --dry-run",
            .sourceHost = DocumentationSites::kConda,
            .sourcePath = "/projects/conda/en/latest/commands/clean.html",
        });
}

// Ollama's models, kept by its system service or under the user's account.
PathRule ollamaModels(std::string_view id, RuleMatcher matcher, std::string_view explanation)
{
    // Takes a finished matcher rather than a folder name, unlike condaPackages, because its two
    // callers need different kinds: the service's models lie under an absolute path, the user's
    // under the home folder. The matcher arrives by value and is used once, so it can be moved
    // into the rule. Both entries get the same display name, so only the id, the path and the
    // explanation tell them apart. The risk is rebuildable because models can normally be pulled
    // again; the last step covers the exception, a model created from a Modelfile. No
    // documentation source is set for either entry.
    return literalRule(
        LiteralRule{
            .id = id,
            .matcher = std::move(matcher),
            .category = StorageCategory::developerTools,
            .displayName = "Ollama Models",
            .owner = "Ollama",
            .risk = RiskLevel::rebuildable,
            .confidence = Confidence::high,
            .explanation = explanation,
            .whyLarge = "Each model takes several gigabytes, and larger models take tens of gigabytes.",
        },
        LiteralReview{
            .kind = ReviewKind::downloads,
            .consequence = "Removed models must be downloaded again before you can use them.",
            .recovery = "ollama pull downloads a model again, as long as it is still offered.",
            .nextStep = "Run the command to list installed models with their sizes, and remove ones you no longer use "
                        "with ollama rm followed by the model’s name.",
            .fallbackTitle = "Before removing models",
            .fallbackSteps = {"Remove models with ollama rm rather than deleting files; models share parts, which "
                              "Ollama keeps track of.",
                "A model you created yourself from a Modelfile needs that file to be created again."},
            .command = "ollama list",
        });
}

} // namespace

// Developer tools: containers, toolchains, package caches, build caches, IDEs and model downloads.
const std::vector<PathRule> &all()
{
    // Being a local static, the table is built when all() is first called; other threads calling
    // at that moment wait, and if building throws, the next call tries again. Keep narrow paths
    // ahead of the wider ones that contain them: .cargo/registry and .cargo/git before .cargo,
    // .rustup/toolchains before .rustup, .npm/_cacache before .npm, and Cellar before the Homebrew
    // folder around it. A file in .cargo/registry lies under two entries, and the wider one
    // describes only what is left over. Each persistentData entry also carries RiskLevel::review,
    // and each next step that says "Run the command" has a command set.
    static const std::vector<PathRule> rules = {
        literalRule(
            {
                .id = LinuxRuleIds::kDockerEngine,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/docker"),
                .category = StorageCategory::developerTools,
                .displayName = "Docker Engine Data",
                .owner = "Docker Engine",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation =
                    "Images, containers, volumes and build cache of the Docker Engine that runs on this computer.",
                .whyLarge = kDockerWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kDockerConsequence,
                .recovery = kDockerRecovery,
                .nextStep = "Normal users cannot open this folder. Run the command to see what takes the space; it "
                            "works for members of the docker group, otherwise put sudo in front, which needs "
                            "administrator rights.",
                .fallbackTitle = kDockerFallbackTitle,
                .fallbackSteps = {kDockerPrune, kDockerPruneAll, kDockerHandsOff},
                .command = "docker system df",
                .sourceHost = DocumentationSites::kDocker,
                .sourcePath = "/engine/manage-resources/pruning/",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kDockerRootless,
                .matcher = RuleMatcher::homePrefix(".local/share/docker"),
                .category = StorageCategory::developerTools,
                .displayName = "Docker Engine Data (Rootless)",
                .owner = "Docker Engine",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Images, containers, volumes and build cache of a Docker Engine that runs under your "
                               "own account.",
                .whyLarge = kDockerWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kDockerConsequence,
                .recovery = kDockerRecovery,
                .nextStep = "Run the command while your rootless Docker runs to see what takes the space, and free it "
                            "with Docker’s prune commands rather than by deleting files.",
                .fallbackTitle = kDockerFallbackTitle,
                .fallbackSteps = {kDockerPrune, kDockerPruneAll, kDockerHandsOff},
                .command = "docker system df",
                .sourceHost = DocumentationSites::kDocker,
                .sourcePath = "/engine/security/rootless/",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kDockerHome,
                .matcher = RuleMatcher::homePrefix(".docker"),
                .category = StorageCategory::developerTools,
                .displayName = "Docker Settings & Support Files",
                .owner = "Docker",
                .risk = RiskLevel::review,
                .confidence = Confidence::medium,
                .explanation = "Settings, registry sign-ins, command-line plug-ins and other files used by Docker’s "
                               "tools.",
                .whyLarge = "Command-line plug-ins, build tools and Docker Desktop’s own files can add up here.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Docker’s tools may lose their settings, sign-ins or plug-ins, and Docker Desktop may "
                               "stop working.",
                .recovery = "Settings and sign-ins must be set up again; plug-ins come back when you reinstall them.",
                .nextStep = "Leave this folder to Docker. Remove plug-ins and builders you no longer need with the "
                            "tools that installed them.",
                .fallbackTitle = "Still large?",
                .fallbackSteps = {"Docker Desktop’s virtual disk, in desktop/vms, is listed separately.",
                    "Keep config.json: it holds your settings and may hold your registry sign-ins."},
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kPodmanSystem,
                .matcher = RuleMatcher::absolutePrefix("/var/lib/containers/storage"),
                .category = StorageCategory::developerTools,
                .displayName = "Podman Containers & Images (System)",
                .owner = "Podman",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation =
                    "Images and containers that Podman, Buildah and related tools keep for the whole system.",
                .whyLarge = kPodmanWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kPodmanConsequence,
                .recovery = kDockerRecovery,
                .nextStep = "Normal users cannot open this storage. Run the command to see what takes the space; it "
                            "needs administrator rights.",
                .fallbackTitle = "Making room safely",
                .fallbackSteps = {"sudo podman system prune removes unused containers, pods, networks and dangling "
                                  "images. It keeps volumes unless you add --volumes.",
                    kPodmanHandsOff},
                .command = "sudo podman system df",
                .sourceHost = DocumentationSites::kPodman,
                .sourcePath = kPodmanPage,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kPodmanUser,
                .matcher = RuleMatcher::homePrefix(".local/share/containers"),
                .category = StorageCategory::developerTools,
                .displayName = "Podman Containers & Images",
                .owner = "Podman",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Images and containers that Podman, Buildah and related tools keep for your account.",
                .whyLarge = kPodmanWhyLarge,
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = kPodmanConsequence,
                .recovery = kDockerRecovery,
                .nextStep = "Run the command to see what takes the space, then remove what you no longer need with "
                            "Podman’s own commands.",
                .fallbackTitle = "Making room safely",
                .fallbackSteps = {"podman system prune removes unused containers, pods, networks and dangling images. "
                                  "It keeps volumes unless you add --volumes.",
                    kPodmanHandsOff},
                .command = "podman system df",
                .sourceHost = DocumentationSites::kPodman,
                .sourcePath = kPodmanPage,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kCargoRegistry,
                .matcher = RuleMatcher::homePrefix(".cargo/registry"),
                .category = StorageCategory::developerTools,
                .displayName = "Cargo Crate Downloads",
                .owner = "Cargo",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation =
                    "Rust packages (crates) Cargo downloaded for your projects, with their unpacked source code.",
                .whyLarge = "Each version of each crate your projects used is kept, both as a download and unpacked.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "The next build downloads the crates again, and fails without a network connection.",
                .recovery = "Cargo downloads removed crates again when a project needs them.",
                .nextStep =
                    "Recent versions of Cargo remove downloads unused for three months, and unpacked sources "
                    "unused for one month, on their own. If you need the space sooner, quit running builds before "
                    "removing anything; Cargo fetches what it needs again.",
                .fallbackTitle = "Before removing crates",
                .fallbackSteps = {"Quit editors and builds that use Cargo, so no download is in progress.",
                    "Working without a network connection? Keep the folder: builds need the network to fetch crates "
                    "again."},
                .sourceHost = DocumentationSites::kRustDocs,
                .sourcePath = "/cargo/guide/cargo-home.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kCargoGit,
                .matcher = RuleMatcher::homePrefix(".cargo/git"),
                .category = StorageCategory::developerTools,
                .displayName = "Cargo Git Checkouts",
                .owner = "Cargo",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Git repositories Cargo cloned for dependencies your projects take straight from Git.",
                .whyLarge = "Cargo keeps a clone of each repository plus a separate checkout of every revision a "
                            "project used.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "The next build clones the repositories again, and fails without a network connection.",
                .recovery = "Cargo clones a repository again when a project needs it, as long as it is still "
                            "available.",
                .nextStep =
                    "Recent versions of Cargo remove clones and checkouts they have not used for a while on "
                    "their own. If you need the space sooner, quit running builds before removing anything; Cargo "
                    "clones what it needs again.",
                .fallbackTitle = "Before removing checkouts",
                .fallbackSteps = {"Quit editors and builds that use Cargo, so no download is in progress.",
                    "A repository that was deleted or made private cannot be cloned again; keep its clone if a "
                    "project still needs it."},
                .sourceHost = DocumentationSites::kRustDocs,
                .sourcePath = "/cargo/guide/cargo-home.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kRustupToolchains,
                .matcher = RuleMatcher::homePrefix(".rustup/toolchains"),
                .category = StorageCategory::developerTools,
                .displayName = "Rust Toolchains",
                .owner = "rustup",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Rust compilers and their tools installed by rustup, one folder per toolchain.",
                .whyLarge = "Each toolchain is a complete installation of the compiler, standard library and tools; "
                            "nightly and version-specific toolchains add up.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Projects that ask for a removed toolchain need it installed again before they build.",
                .recovery = "rustup toolchain install brings a toolchain back, as long as that release can still be "
                            "downloaded.",
                .nextStep = "Run the command to list your toolchains, then remove ones you no longer use with rustup "
                            "toolchain uninstall followed by the toolchain’s name.",
                .fallbackTitle = "Before removing a toolchain",
                .fallbackSteps = {"Keep your default toolchain and any that a project’s rust-toolchain.toml file asks "
                                  "for.",
                    "Remove toolchains with rustup, not by deleting folders, so rustup’s records stay correct."},
                .command = "rustup toolchain list",
                .sourceHost = DocumentationSites::kRustup,
                .sourcePath = "/rustup/concepts/toolchains.html",
                .naming = ItemNaming::folder,
                .itemCommand = "rustup toolchain uninstall",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kNpmCache,
                .matcher = RuleMatcher::homePrefix(".npm/_cacache"),
                .category = StorageCategory::developerTools,
                .displayName = "npm Package Downloads",
                .owner = "npm",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Verified copies of packages npm downloaded while installing JavaScript projects.",
                .whyLarge = "npm keeps every package version it has downloaded, for all your projects, to speed up "
                            "later installs.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kDownloadAgainConsequence,
                .recovery = "npm downloads removed packages again when a project needs them.",
                .nextStep = "Run the command to empty npm’s cache; npm itself says this is needed only to reclaim "
                            "disk space. npm cache verify removes only data the cache no longer needs.",
                .fallbackTitle = "Before emptying the cache",
                .fallbackSteps = {kKeepForOffline,
                    "Leave the other files in ~/.npm alone; only _cacache is the download cache."},
                .command = "npm cache clean --force",
                .sourceHost = DocumentationSites::kNpm,
                .sourcePath = "/cli/commands/npm-cache",
            }),
        // What else the Rust and npm tools keep in their own folders, after their caches and toolchains.
        literalRule(
            {
                .id = LinuxRuleIds::kCargoHome,
                .matcher = RuleMatcher::homePrefix(".cargo"),
                .category = StorageCategory::developerTools,
                .displayName = "Cargo Programs and Settings",
                .owner = "Cargo",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Cargo’s own folder: the programs you installed with cargo install or rustup, and "
                               "Cargo’s settings.",
                .whyLarge = "Every program installed with cargo install is kept here as a complete executable.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "Commands you installed with cargo install stop working, and removing rustup’s "
                               "shortcuts here breaks cargo and rustc themselves.",
                .recovery = "cargo install puts a program back, as long as it can still be downloaded and built.",
                .nextStep = "Run the command to list the programs you installed, then remove ones you no longer use "
                            "with cargo uninstall followed by the program’s name.",
                .fallbackTitle = "Before changing this folder",
                .fallbackSteps = {"Keep the bin folder’s cargo, rustc and rustup entries: they are how your toolchains "
                                  "run.",
                    "Keep config.toml and credentials.toml: they hold your settings and registry tokens."},
                .command = "cargo install --list",
                .sourceHost = DocumentationSites::kRustDocs,
                .sourcePath = "/cargo/guide/cargo-home.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kRustupHome,
                .matcher = RuleMatcher::homePrefix(".rustup"),
                .category = StorageCategory::developerTools,
                .displayName = "rustup Settings and Downloads",
                .owner = "rustup",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "rustup’s own records: which toolchains are installed and its settings, beside the "
                               "toolchains themselves.",
                .whyLarge = "Usually small; an interrupted update can leave downloads behind.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "rustup loses track of your toolchains and settings.",
                .recovery = "Reinstalling rustup and your toolchains brings it back.",
                .nextStep = "Leave this to rustup. To make room, remove toolchains you no longer use with rustup.",
                .fallbackTitle = "Before changing this folder",
                .fallbackSteps = {"Manage rustup with its own commands rather than by deleting files here."},
                .command = "rustup show",
                .sourceHost = DocumentationSites::kRustup,
                .sourcePath = "/rustup/concepts/index.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kNpmHome,
                .matcher = RuleMatcher::homePrefix(".npm"),
                .category = StorageCategory::developerTools,
                .displayName = "npm Logs and Settings",
                .owner = "npm",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "npm’s own folder besides its download cache: logs of past runs and helper files.",
                .whyLarge = "npm writes a log for every run that fails; it keeps a limited number of them.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "You lose the logs of earlier npm runs, which help when an install fails.",
                .recovery = "npm writes new logs on its next runs; old ones cannot be recovered.",
                .nextStep = "Leave this to npm: it removes old logs itself. Its cache is listed separately.",
                .fallbackTitle = "Before changing this folder",
                .fallbackSteps = {"Keep the folder itself; npm expects it to exist."},
                .sourceHost = DocumentationSites::kNpm,
                .sourcePath = "/cli/commands/npm-cache",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kYarnCache,
                .matcher = RuleMatcher::homePrefix(".cache/yarn"),
                .category = StorageCategory::developerTools,
                .displayName = "Yarn Package Downloads",
                .owner = "Yarn",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Packages Yarn 1 downloaded for your JavaScript projects, kept in its global cache.",
                .whyLarge = "Every package version any of your projects used is kept for faster installs.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kDownloadAgainConsequence,
                .recovery = "Yarn downloads removed packages again the next time you install.",
                .nextStep = "Run the command to clear Yarn’s global cache; it fills again the next time you install.",
                .fallbackTitle = "Before clearing the cache",
                .fallbackSteps = {kKeepForOffline},
                .command = "yarn cache clean",
                .sourceHost = DocumentationSites::kYarnClassic,
                .sourcePath = "/en/docs/cli/cache",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kYarnBerryCache,
                .matcher = RuleMatcher::homePrefix(".yarn/berry/cache"),
                .category = StorageCategory::developerTools,
                .displayName = "Yarn Shared Package Cache",
                .owner = "Yarn",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Package archives that Yarn 2 and later keep in the cache your projects share.",
                .whyLarge = "Every package version your projects installed is kept as an archive.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kDownloadAgainConsequence,
                .recovery = "Yarn downloads removed packages again when a project installs them.",
                .nextStep = "Run the command to remove the shared cache files; projects that keep their own cache are "
                            "not affected.",
                .fallbackTitle = "Before clearing the cache",
                .fallbackSteps = {kKeepForOffline},
                .command = "yarn cache clean --mirror",
                .sourceHost = DocumentationSites::kYarn,
                .sourcePath = "/cli/cache/clean",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kPnpmStore,
                .matcher = RuleMatcher::homePrefix(".local/share/pnpm/store"),
                .category = StorageCategory::developerTools,
                .displayName = "pnpm Package Store",
                .owner = "pnpm",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "The one store where pnpm keeps the packages of all your projects; projects link to "
                               "it instead of copying.",
                .whyLarge = "pnpm does not remove packages on its own, so versions no project uses any more stay "
                            "until you prune them.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Packages that no project uses are downloaded again if a later install needs them.",
                .recovery = "pnpm downloads removed packages again when a project needs them.",
                .nextStep = "Run the command to remove packages no project on this computer uses; pnpm says this does "
                            "not harm your projects.",
                .fallbackTitle = "Before pruning",
                .fallbackSteps = {"Do not delete the store by hand; your projects link to the files inside it.",
                    "Pruning now and then is enough: after switching branches, pnpm may need to download some "
                    "packages again."},
                .command = "pnpm store prune",
                .sourceHost = DocumentationSites::kPnpm,
                .sourcePath = "/cli/store",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kPipCache,
                .matcher = RuleMatcher::homePrefix(".cache/pip"),
                .category = StorageCategory::developerTools,
                .displayName = "pip Download Cache",
                .owner = "pip",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Packages pip downloaded, and wheels it built, while installing Python packages.",
                .whyLarge = "pip keeps downloads and locally built wheels of the package versions you installed, so "
                            "it need not fetch or build them again.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kDownloadAgainConsequence,
                .recovery = "pip downloads and builds removed packages again when you install them.",
                .nextStep = "Run the command to empty pip’s cache; pip cache info shows its size first.",
                .fallbackTitle = "Before emptying the cache",
                .fallbackSteps = {kKeepForOffline,
                    "Packages that pip had to build from source take longer to install once their wheels are gone."},
                .command = "pip cache purge",
                .sourceHost = DocumentationSites::kPip,
                .sourcePath = "/en/stable/topics/caching/",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kUvCache,
                .matcher = RuleMatcher::homePrefix(".cache/uv"),
                .category = StorageCategory::developerTools,
                .displayName = "uv Cache",
                .owner = "uv",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Packages, built wheels and Git checkouts that uv keeps to install Python projects "
                               "quickly.",
                .whyLarge = "uv keeps what it downloads and builds for every project, so the cache grows with each "
                            "new package version.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = kDownloadAgainConsequence,
                .recovery = "uv downloads and builds removed packages again when a project needs them.",
                .nextStep = "Run the command to remove cache entries uv no longer uses. uv cache clean empties the "
                            "whole cache.",
                .fallbackTitle = "Before cleaning",
                .fallbackSteps = {"uv waits for other running uv commands to finish before it cleans.",
                    kKeepForOffline},
                .command = "uv cache prune",
                .sourceHost = DocumentationSites::kAstral,
                .sourcePath = "/uv/concepts/cache/",
            }),
        condaPackages(LinuxRuleIds::kCondaPackages, ".conda/pkgs", "Conda Package Cache"),
        condaPackages(LinuxRuleIds::kMinicondaPackages, "miniconda3/pkgs", "Miniconda Package Cache"),
        condaPackages(LinuxRuleIds::kAnacondaPackages, "anaconda3/pkgs", "Anaconda Package Cache"),
        literalRule(
            {
                .id = LinuxRuleIds::kMavenRepository,
                .matcher = RuleMatcher::homePrefix(".m2/repository"),
                .category = StorageCategory::developerTools,
                .displayName = "Maven Local Repository",
                .owner = "Maven",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Libraries and plug-ins Maven downloaded for your Java projects, and artifacts you "
                               "installed here yourself.",
                .whyLarge = "Maven does not remove anything here on its own; every version of every dependency your "
                            "projects used stays.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "The next builds download the removed libraries again, and fail without a network "
                               "connection.",
                .recovery = "Maven downloads libraries again from their repositories; artifacts you built yourself "
                            "must be built again.",
                .nextStep = "Remove folders of libraries your projects no longer use; Maven downloads them again if a "
                            "build needs them.",
                .fallbackTitle = "Before removing libraries",
                .fallbackSteps = {"Keep artifacts you installed with mvn install unless you can build them again; no "
                                  "server may have a copy.",
                    "Quit running builds and IDEs first."},
                .sourceHost = DocumentationSites::kMaven,
                .sourcePath = "/settings.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGradleCaches,
                .matcher = RuleMatcher::homePrefix(".gradle/caches"),
                .category = StorageCategory::developerTools,
                .displayName = "Gradle Caches",
                .owner = "Gradle",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Dependencies Gradle downloaded and files it generated while building Java, Kotlin and "
                               "Android projects.",
                .whyLarge = "Each Gradle version keeps its own caches, and every dependency version your projects "
                            "used is stored.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "The next builds take longer and download removed dependencies again.",
                .recovery = "Gradle downloads and generates everything it needs again.",
                .nextStep = "Gradle cleans this folder on its own, at most once a day, removing entries it has not "
                            "used for a while. Stop running Gradle daemons with gradle --stop before removing "
                            "anything yourself.",
                .fallbackTitle = "Before removing caches",
                .fallbackSteps = {"Building without a network connection? Keep the caches; removed dependencies need "
                                  "the network."},
                .sourceHost = DocumentationSites::kGradle,
                .sourcePath = "/current/userguide/directory_layout.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGradleWrapperDownloads,
                .matcher = RuleMatcher::homePrefix(".gradle/wrapper/dists"),
                .category = StorageCategory::developerTools,
                .displayName = "Gradle Versions Downloaded by the Wrapper",
                .owner = "Gradle",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Copies of Gradle itself that the Gradle Wrapper downloaded for your projects.",
                .whyLarge = "Projects can ask for different Gradle versions, and each is kept in full.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "A project whose Gradle version was removed downloads it again on its next build.",
                .recovery = "The Gradle Wrapper downloads the version a project needs automatically.",
                .nextStep = "Gradle removes versions it has not used for 30 days (7 days for snapshot versions) on "
                            "its own.",
                .fallbackTitle = "Before removing versions",
                .fallbackSteps = {"Stop running Gradle daemons with gradle --stop first."},
                .sourceHost = DocumentationSites::kGradle,
                .sourcePath = "/current/userguide/directory_layout.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGradleJdks,
                .matcher = RuleMatcher::homePrefix(".gradle/jdks"),
                .category = StorageCategory::developerTools,
                .displayName = "Java Versions Downloaded by Gradle",
                .owner = "Gradle",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Java development kits Gradle downloaded for projects that ask for a particular Java "
                               "version.",
                .whyLarge = "Each Java version is a complete development kit.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Projects that need a removed Java version cannot build until it is installed again.",
                .recovery = "Gradle downloads a missing version again if the project allows automatic downloads; "
                            "otherwise install it yourself.",
                .nextStep = "Remove Java versions no project asks for any more.",
                .fallbackTitle = "Before removing Java versions",
                .fallbackSteps = {"Stop running Gradle daemons with gradle --stop first."},
                .sourceHost = DocumentationSites::kGradle,
                .sourcePath = "/current/userguide/directory_layout.html",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGoBuildCache,
                .matcher = RuleMatcher::homePrefix(".cache/go-build"),
                .category = StorageCategory::developerTools,
                .displayName = "Go Build Cache",
                .owner = "Go",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Compiled packages and test results the go command keeps to make later builds faster.",
                .whyLarge = "Builds of each package, for every version and setting you used, are kept.",
            },
            {
                .kind = ReviewKind::buildFiles,
                .consequence = "The next builds and tests take longer while the cache fills again.",
                .recovery = "The go command builds everything it needs again automatically.",
                .nextStep = "Run the command to empty the build cache.",
                .fallbackTitle = "Before emptying the cache",
                .fallbackSteps = {"Nothing else is kept here; your source code lives elsewhere."},
                .command = "go clean -cache",
                .sourceHost = DocumentationSites::kGo,
                .sourcePath = "/cmd/go#hdr-Build_and_test_caching",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kGoModules,
                .matcher = RuleMatcher::homePrefix("go/pkg/mod"),
                .category = StorageCategory::developerTools,
                .displayName = "Go Module Cache",
                .owner = "Go",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Source code of the Go modules your projects depend on, downloaded by the go command.",
                .whyLarge = "Every version of every module a project used is kept; the go command does not remove "
                            "them on its own.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "The next builds download the modules again, and fail without a network connection.",
                .recovery = "The go command downloads missing modules again when a project needs them.",
                .nextStep = "Run the command to remove the whole module cache. Its files are read-only, so deleting "
                            "them by hand usually fails.",
                .fallbackTitle = "Before removing modules",
                .fallbackSteps = {"Working without a network connection? Keep the cache; builds need the network to "
                                  "fetch modules again."},
                .command = "go clean -modcache",
                .sourceHost = DocumentationSites::kGo,
                .sourcePath = "/ref/mod#module-cache",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kAndroidVirtualDevices,
                .matcher = RuleMatcher::homePrefix(".android/avd"),
                .category = StorageCategory::developerTools,
                .displayName = "Android Virtual Devices",
                .owner = "Android Studio",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Virtual Android phones and tablets for testing apps, with their data and saved states.",
                .whyLarge = "Each device has its own writable disk image and snapshots, which grow as apps and data "
                            "are added.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "The device’s installed apps, accounts and test data are lost.",
                .recovery = "A new device starts empty; its system image can be downloaded again.",
                .nextStep = "Open Android Studio’s Device Manager and delete devices you no longer need there.",
                .fallbackTitle = "Before deleting a device",
                .fallbackSteps = {"Wipe Data in Device Manager frees a device’s space but keeps the device.",
                    "Close the emulator first."},
                .sourceHost = DocumentationSites::kAndroidDeveloper,
                .sourcePath = "/studio/run/managing-avds",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kAndroidSdk,
                .matcher = RuleMatcher::homePrefix("Android/Sdk"),
                .category = StorageCategory::developerTools,
                .displayName = "Android SDK",
                .owner = "Android Studio",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Android platform versions, build tools, emulators and system images used to build and "
                               "test apps.",
                .whyLarge = "Each Android version and emulator system image can take several gigabytes.",
            },
            {
                .kind = ReviewKind::simulatorRuntime,
                .consequence = "Projects that need a removed version fail to build, and emulators that use a removed "
                               "system image stop working.",
                .recovery = "SDK Manager downloads removed parts again, as long as they are still offered.",
                .nextStep = "Open Android Studio’s SDK Manager and uninstall platform versions and system images you "
                            "no longer use.",
                .fallbackTitle = "Before removing SDK parts",
                .fallbackSteps = {"Check which Android versions your projects build against first.",
                    "Remove parts in SDK Manager, not by deleting folders, so Android Studio’s records stay correct."},
                .sourceHost = DocumentationSites::kAndroidDeveloper,
                .sourcePath = "/studio/intro/update",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kJetBrainsCaches,
                .matcher = RuleMatcher::homePrefix(".cache/JetBrains"),
                .category = StorageCategory::developerTools,
                .displayName = "JetBrains IDE Caches",
                .owner = "JetBrains IDEs",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Indexes, caches and logs of JetBrains IDEs such as IntelliJ IDEA and PyCharm, one "
                               "folder per IDE version.",
                .whyLarge = "Each IDE version indexes your projects separately, and older versions’ folders stay "
                            "after updates.",
            },
            {
                .kind = ReviewKind::buildFiles,
                .consequence = "The IDE indexes your projects again, which takes time and slows it down meanwhile.",
                .recovery = "The IDE rebuilds its caches and indexes automatically.",
                .nextStep = "New IDE versions remove caches and logs of versions not updated for 180 days. For the "
                            "version you use, choose File → Invalidate Caches in the IDE instead of deleting files.",
                .fallbackTitle = "Before removing caches",
                .fallbackSteps = {"Quit all JetBrains IDEs first.",
                    "Folders of IDE versions you no longer have installed are the first to consider."},
                .sourceHost = DocumentationSites::kJetBrains,
                .sourcePath = "/help/idea/directories-used-by-the-ide-to-store-settings-caches-plugins-and-logs.html",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kJetBrainsData,
                .matcher = RuleMatcher::homePrefix(".local/share/JetBrains"),
                .category = StorageCategory::developerTools,
                .displayName = "JetBrains IDE Plug-ins & Data",
                .owner = "JetBrains IDEs",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Plug-ins and other data JetBrains IDEs keep, one folder per IDE version.",
                .whyLarge =
                    "Each IDE version keeps its own plug-ins, and older versions’ folders are not removed by updates.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "That IDE version loses its plug-ins and must install them again.",
                .recovery = "Plug-ins can be installed again from the IDE’s Marketplace, as long as they are still "
                            "offered.",
                .nextStep = "Keep the folders of IDE versions you use. Folders of versions you uninstalled stay behind "
                            "and can go.",
                .fallbackTitle = "Before removing a folder",
                .fallbackSteps = {"Quit all JetBrains IDEs first.",
                    "Match the folder’s name to an IDE version you still have installed."},
                .sourceHost = DocumentationSites::kJetBrains,
                .sourcePath = "/help/idea/directories-used-by-the-ide-to-store-settings-caches-plugins-and-logs.html",
                .naming = ItemNaming::folder,
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kVscodeExtensions,
                .matcher = RuleMatcher::homePrefix(".vscode/extensions"),
                .category = StorageCategory::developerTools,
                .displayName = "Visual Studio Code Extensions",
                .owner = "Visual Studio Code",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Extensions you installed in Visual Studio Code, each in its own folder.",
                .whyLarge = "Some extensions bundle language servers, debuggers or complete toolchains.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Features the extensions provide disappear until you install them again.",
                .recovery = "Extensions can be installed again from the Marketplace, as long as they are still "
                            "offered.",
                .nextStep = "Run the command to list your extensions, then uninstall ones you do not use in VS Code’s "
                            "Extensions view.",
                .fallbackTitle = "Before removing extensions",
                .fallbackSteps = {"Uninstall in VS Code rather than deleting folders, so it stops loading them.",
                    "An extension you installed from a file needs that file to be installed again."},
                .command = "code --list-extensions --show-versions",
                .sourceHost = DocumentationSites::kVisualStudioCode,
                .sourcePath = "/docs/configure/extensions/extension-marketplace",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kVscodeServer,
                .matcher = RuleMatcher::homePrefix(".vscode-server"),
                .category = StorageCategory::developerTools,
                .displayName = "Visual Studio Code Remote Server",
                .owner = "Visual Studio Code",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "The server VS Code installs when you edit on this computer from another one, with the "
                               "extensions used there.",
                .whyLarge = "Each VS Code version that connects can install its own copy of the server, and remote "
                            "extensions are kept alongside.",
            },
            {
                .kind = ReviewKind::persistentData,
                .consequence = "The next remote connection installs the server again, and extensions installed for "
                               "remote work must be installed again.",
                .recovery = "VS Code installs the server automatically on the next connection.",
                .nextStep = "Remove it only while no VS Code window is connected to this computer.",
                .fallbackTitle = "Before removing the server",
                .fallbackSteps = {"Settings and data of remote sessions are kept here too; copy anything you need "
                                  "first."},
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kHuggingFaceCache,
                .matcher = RuleMatcher::homePrefix(".cache/huggingface"),
                .category = StorageCategory::developerTools,
                .displayName = "Hugging Face Downloads",
                .owner = "Hugging Face libraries",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation =
                    "Models and datasets downloaded by Hugging Face libraries such as Transformers and Datasets.",
                .whyLarge = "A single model can take many gigabytes, and each revision you download is kept.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Programs that use a removed model download it again the next time they run, which can "
                               "take long.",
                .recovery = "Models and datasets are downloaded again from the Hub, unless they were removed there or "
                            "need access you no longer have.",
                .nextStep = "Run the command to list cached models and datasets with their sizes, and remove ones you "
                            "no longer need with hf cache rm followed by their name.",
                .fallbackTitle = "Before removing downloads",
                .fallbackSteps = {"Older versions of the tool use huggingface-cli scan-cache and huggingface-cli "
                                  "delete-cache instead.",
                    "Revisions of a model share files, so removing one revision may free less than its size "
                    "suggests."},
                .command = "hf cache ls",
                .sourceHost = DocumentationSites::kHuggingFace,
                .sourcePath = "/docs/huggingface_hub/guides/manage-cache",
            }),
        ollamaModels(LinuxRuleIds::kOllamaServiceModels,
            RuleMatcher::absolutePrefix("/usr/share/ollama/.ollama/models"),
            "Language models the Ollama service downloaded so they can run on this computer."),
        ollamaModels(LinuxRuleIds::kOllamaModels,
            RuleMatcher::homePrefix(".ollama/models"),
            "Language models Ollama downloaded while running under your own account."),
        literalRule(
            {
                .id = LinuxRuleIds::kHomebrewCellar,
                .matcher = RuleMatcher::absolutePrefix("/home/linuxbrew/.linuxbrew/Cellar"),
                .category = StorageCategory::developerTools,
                .displayName = "Homebrew Packages",
                .owner = "Homebrew",
                .risk = RiskLevel::review,
                .confidence = Confidence::high,
                .explanation = "Command-line tools and libraries installed with Homebrew on Linux, one folder per "
                               "package.",
                .whyLarge = "Homebrew installs its own copies of libraries, and older versions can stay after upgrades "
                            "until it cleans up.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Tools that depend on a removed package stop working.",
                .recovery = "brew install brings a package back, as long as it is still offered.",
                .nextStep = "Run the command to see which old versions brew cleanup would remove; use brew uninstall "
                            "for packages you no longer use.",
                .fallbackTitle = "Before removing packages",
                .fallbackSteps = {"Do not delete package folders by hand; other tools may depend on them."},
                .command = "brew cleanup --dry-run",
                .sourceHost = DocumentationSites::kHomebrew,
                .sourcePath = "/Homebrew-on-Linux",
                .naming = ItemNaming::folder,
                .itemCommand = "brew uninstall",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kHomebrewOther,
                .matcher = RuleMatcher::absolutePrefix("/home/linuxbrew/.linuxbrew"),
                .category = StorageCategory::developerTools,
                .displayName = "Other Homebrew Files",
                .owner = "Homebrew",
                .risk = RiskLevel::review,
                .confidence = Confidence::medium,
                .explanation = "Homebrew itself, its package lists and the shared folders that make installed tools "
                               "available.",
                .whyLarge = "Package lists and shared files grow as you install more tools.",
            },
            {
                .kind = ReviewKind::system,
                .consequence = "Homebrew and the tools it installed may stop working.",
                .recovery = "Repairing it may mean installing Homebrew and its packages again.",
                .nextStep = "Leave these files to Homebrew; brew cleanup removes what it no longer needs.",
                .fallbackTitle = "Still large?",
                .fallbackSteps = {"Installed packages are in the Cellar folder and are listed separately."},
                .sourceHost = DocumentationSites::kHomebrew,
                .sourcePath = "/Homebrew-on-Linux",
            }),
        literalRule(
            {
                .id = LinuxRuleIds::kHomebrewDownloads,
                .matcher = RuleMatcher::homePrefix(".cache/Homebrew"),
                .category = StorageCategory::developerTools,
                .displayName = "Homebrew Downloads",
                .owner = "Homebrew",
                .risk = RiskLevel::rebuildable,
                .confidence = Confidence::high,
                .explanation = "Package files Homebrew downloaded while installing and upgrading.",
                .whyLarge = "Downloads of upgraded packages can stay until Homebrew cleans up.",
            },
            {
                .kind = ReviewKind::downloads,
                .consequence = "Reinstalling a package downloads it again.",
                .recovery = "Homebrew downloads packages again when it needs them.",
                .nextStep = "Run the command to remove outdated downloads and old package versions; Homebrew also "
                            "cleans up on its own from time to time.",
                .fallbackTitle = "Before cleaning",
                .fallbackSteps = {"brew cleanup also removes old versions of installed packages; add --dry-run to see "
                                  "what it would remove."},
                .command = "brew cleanup",
                .sourceHost = DocumentationSites::kHomebrew,
                .sourcePath = "/Manpage",
            }),
    };
    // Returns the table itself, not a copy, so each call after the first costs almost nothing and
    // gives the same object. Callers may keep the reference, or pointers to single rules, while
    // the program runs, because the vector is const and never grows or moves its elements. They
    // must not use them once static objects are being destroyed at exit. Since nothing can be
    // added later, a new rule has to go into the list above, in a position that respects the order
    // of nested paths.
    return rules;
}

} // namespace orvik::LinuxDeveloperRules
