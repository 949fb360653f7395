#include "OrvikEngine/LinuxAreas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikDomain/ReviewGuidance.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/ClassificationSupport.h"
#include "OrvikEngine/DocumentationSites.h"
#include "OrvikEngine/ItemNaming.h"
#include "OrvikEngine/LinuxProperNames.h"
#include "OrvikEngine/ReviewPlanner.h"
#include "OrvikEngine/Rules/RuleIds.h"

namespace orvik
{
namespace
{

using namespace std::string_view_literals;
using ClassificationSupport::concat;
using ClassificationSupport::literal;

// The texts of one area. A folder's explanation is `explanationBefore` + its name +
// `explanationAfter`; a file's is `fileExplanation`.
struct AreaTexts {
    std::string_view ruleIDPrefix;
    StorageCategory category;
    RiskLevel risk;
    std::string_view nameSuffix; // after the folder's name: " Cache"
    std::string_view explanationBefore;
    std::string_view explanationAfter;
    std::string_view fileExplanation;
    std::string_view whyLarge;
};

// By area kind, in the order of LinuxAreas::AreaKind.
constexpr std::array<AreaTexts, 6> kAreaTexts{{
    {RuleIds::kLinuxGenericCachePrefix,
        StorageCategory::cachesAndLogs,
        RiskLevel::rebuildable,
        " Cache",
        "Temporary copies ",
        " keeps in your cache folder so it can work faster. It makes them again when they are missing.",
        "A file kept directly in your cache folder, which is meant for temporary copies. Its name does not say which "
        "app made it.",
        "Browsers, media players, and development tools can keep large downloads and previews here, and not every app "
        "trims its cache."},
    {RuleIds::kLinuxGenericSharePrefix,
        StorageCategory::applicationData,
        RiskLevel::review,
        " Data",
        "Files ",
        " keeps in your home folder, such as saved work, libraries, history, or add-ons.",
        "A file kept directly in your app data folder. Its name does not say which app uses it.",
        "Apps keep downloads, libraries, history, and add-ons here, and these grow as you use them."},
    {RuleIds::kLinuxGenericConfigPrefix,
        StorageCategory::applicationData,
        RiskLevel::review,
        " Settings",
        "Settings ",
        " keeps in your home folder. Some apps keep a whole profile here too, with history and sign-ins.",
        "A settings file kept directly in your settings folder. Its name does not say which app uses it.",
        "Settings take little space. A large folder here holds more than settings, such as a browser profile or the "
        "app’s own caches."},
    {RuleIds::kLinuxGenericLogPrefix,
        StorageCategory::cachesAndLogs,
        RiskLevel::review,
        " Logs",
        "Records ",
        " writes about what it does and what goes wrong.",
        "A file in the system’s log folder. Its name does not say which service writes it.",
        "A busy service, or one that repeats the same error, can write many records."},
    {RuleIds::kLinuxGenericVarCachePrefix,
        StorageCategory::cachesAndLogs,
        RiskLevel::rebuildable,
        " System Cache",
        "Files ",
        " keeps in the system’s cache folder so it can work faster. It can make or download them again.",
        "A file kept directly in the system’s cache folder. Its name does not say which tool made it.",
        "Package tools and services keep downloads and indexes here, and some keep old versions until they are "
        "cleaned up."},
    {RuleIds::kLinuxGenericVarLibPrefix,
        StorageCategory::systemManaged,
        RiskLevel::expected,
        " System Data",
        "Data ",
        " keeps on this system while it runs, such as its state, databases, or installed content.",
        "A file kept directly in the system’s data folder. Its name does not say which program uses it.",
        "Databases, containers, package lists, and installed content grow as they are used."},
}};

// A text log in /var/log together with its rotated copies: one item.
constexpr std::string_view kTextLogExplanation =
    "A text log that the system or one of its services keeps adding to, together with the older copies logrotate "
    "keeps of it. logrotate starts a fresh log on a schedule, compresses older copies and removes the oldest.";
constexpr std::string_view kTextLogWhyLarge =
    "A repeating error can make a log grow fast, and rotated copies add up until logrotate removes them.";

std::vector<Text> literals(std::initializer_list<std::string_view> texts)
{
    std::vector<Text> result;
    result.reserve(texts.size());
    for (const auto text : texts) {
        result.push_back(Text::literal(text));
    }
    return result;
}

// The review guidance of each area, by area kind, and of text logs. Summaries are left empty:
// each item's explanation fills them in.
const std::array<ReviewGuidance, 6> &areaGuidance()
{
    static const std::array<ReviewGuidance, 6> guidance{{
        {
            .kind = ReviewKind::downloads,
            .summary = {},
            .consequence = literal("The app starts slower and makes or downloads again what it needs. Offline copies "
                                   "it kept here are gone until it can fetch them again."),
            .recovery = literal("The app builds a new cache as you use it. What it can no longer download, such as "
                                "media removed online, does not come back."),
            .nextStep = literal("Use the app’s own clear-cache option if it has one. Otherwise quit the app before you "
                                "remove this item."),
            .fallbackTitle = literal("No clear-cache option?"),
            .fallbackSteps = literals({
                "Quit the app and make sure it is no longer running: an app that is open can write here again at "
                "once, or fail.",
                "Remove only this item, never the whole .cache folder. Your file manager shows hidden folders such as "
                ".cache when you turn on hidden files, often with Ctrl+H.",
                "Open the app and check that it works before you empty the trash. Files in the trash still take "
                "space.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
        {
            .kind = ReviewKind::persistentData,
            .summary = {},
            .consequence = literal("You may lose saved work, history, accounts, or downloads that exist only here. The "
                                   "app may start as if it were new."),
            .recovery = literal(
                "Reinstalling the app does not bring these files back. Only a backup made before removal does."),
            .nextStep = literal("Keep this while you use the app. To make room, look in the app’s settings for "
                                "downloads, history, or libraries you can remove."),
            .fallbackTitle = literal("App no longer installed?"),
            .fallbackSteps = literals({
                "Check whether the app is still installed in your software center or package manager. A folder’s name "
                "can differ from the app’s name in menus.",
                "Package managers never remove files in your home folder, so this stays after the app is gone. If you "
                "want nothing from it, copy it to another disk first, then move it to the trash.",
                "Keep what you cannot identify. Size or age alone does not show that it is unused.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
        {
            .kind = ReviewKind::persistentData,
            .summary = {},
            .consequence = literal("The app forgets your preferences and may sign you out. Where an app keeps its "
                                   "whole profile here, history, passwords, and add-ons go too."),
            .recovery =
                literal("Reinstalling the app does not bring them back. Only a backup made before removal does."),
            .nextStep = literal("Keep this while you use the app. If it is large, use the app’s settings to clear "
                                "history or caches it keeps here."),
            .fallbackTitle = literal("App no longer installed?"),
            .fallbackSteps = literals({
                "Check whether the app is still installed in your software center or package manager. A folder’s name "
                "can differ from the app’s name in menus.",
                "Package managers never remove files in your home folder, so settings stay after an app is gone. If "
                "you may install the app again, copy them to another disk before you remove them.",
                "Keep what you cannot identify. Other apps can read settings kept here.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
        {
            .kind = ReviewKind::system,
            .summary = {},
            .consequence = literal("You lose the history you need to find out why a service failed."),
            .recovery = literal("Removed records do not come back. The service writes new ones as it runs."),
            .nextStep = literal("Find out why so much is written before you remove anything: a log that grows fast "
                                "often points to a repeating error."),
            .fallbackTitle = literal("Logs still growing?"),
            .fallbackSteps = literals({
                "Read the newest entries to see what repeats. Reading system logs may need administrator rights.",
                "Change how long logs are kept in the service’s or logrotate’s settings, rather than removing files by "
                "hand.",
                "A service keeps writing to a log it has open: removing that file does not free its space until the "
                "service restarts.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
        {
            .kind = ReviewKind::downloads,
            .summary = {},
            .consequence = literal("The tool works slower for a while and downloads again what it needs, which fails "
                                   "without a network connection."),
            .recovery = literal("The tool fills its cache again as it runs. Files no longer offered for download do "
                                "not come back."),
            .nextStep = literal("Use the tool’s own clean-up option if it has one. This belongs to the system, so "
                                "changing it needs administrator rights."),
            .fallbackTitle = literal("No clean-up option?"),
            .fallbackSteps = literals({
                "Check with your package manager which installed package owns this item before you change it.",
                "Wait until the tool is idle, for example until an update has finished. Removing files it is using "
                "can leave it in a broken state.",
                "Keep copies of packages you may need to install again without a network connection.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
        {
            .kind = ReviewKind::system,
            .summary = {},
            .consequence = literal("The program that keeps this data can stop working or lose its data. Removing "
                                   "system data can also break updates or startup."),
            .recovery = literal("Reinstalling the program does not bring the data back. Only a backup made while it "
                                "was stopped does."),
            .nextStep = literal("Leave this to the program that keeps it. To make room, use that program’s own "
                                "commands or settings to remove what it no longer needs."),
            .fallbackTitle = literal("How to review"),
            .fallbackSteps = literals({
                "Check with your package manager which installed package owns this item; such folders are usually "
                "named after the program.",
                "Data often stays when a program is removed, on purpose: databases and stored content are kept in "
                "case you install it again.",
                "Keep anything you cannot identify. Copy it to another disk, with the program stopped, before any "
                "removal.",
            }),
            .sourceURL = std::nullopt,
            .command = std::nullopt,
        },
    }};
    return guidance;
}

const ReviewGuidance &textLogGuidance()
{
    static const ReviewGuidance guidance{
        .kind = ReviewKind::system,
        .summary = {},
        .consequence = literal("You lose the record of what happened in that time, which you may need to find out why "
                               "something failed."),
        .recovery = literal("Removed records do not come back."),
        .nextStep = literal("The newest part of this log is still being written to: if it grows fast, read its "
                            "newest entries to find out what writes so much. Leave the older copies to logrotate, "
                            "which removes them on its schedule."),
        .fallbackTitle = literal("Logs filling the disk?"),
        .fallbackSteps = literals({
            "Read the newest entries of the current log to see what repeats. Reading system logs may need "
            "administrator rights.",
            "To keep fewer or smaller copies, change logrotate’s settings for this log rather than removing files by "
            "hand.",
            "Never remove a log a service is still writing to: its space is not freed until the service restarts.",
        }),
        .sourceURL = std::nullopt,
        .command = std::nullopt,
    };
    return guidance;
}

// A record of logins the system keeps in /var/log, by the order of kLoginRecordNames.
struct LoginRecordTexts {
    std::string_view displayName;
    std::string_view explanation;
    std::string_view whyLarge;
    std::string_view nextStep;
    std::string_view command; // empty: none
    std::string_view sourcePath; // on the Debian manual pages
};

constexpr std::string_view kRotatedMonthly =
    "Leave it to the system: logrotate starts a new one every month on Debian and Ubuntu and removes the older copy. "
    "The command shows its records.";
constexpr std::string_view kSparseRecord =
    "Leave it to the system: it takes little space on the disk even when its size looks large.";

constexpr std::array<LoginRecordTexts, 4> kLoginRecords{{
    {"Login History (wtmp)",
        "The record of every login, logout and restart on this computer, which the system keeps.",
        "It grows with every login until logrotate starts a new one; on Debian and Ubuntu that happens once a month, "
        "and one older copy is kept.",
        kRotatedMonthly,
        "last",
        "/bookworm/manpages/utmp.5.en.html"},
    {"Failed Login Attempts (btmp)",
        "The record of failed login attempts on this computer, which the system keeps.",
        "On a computer reachable from the internet, strangers guessing passwords can add thousands of records a day "
        "until logrotate starts a new one; on Debian and Ubuntu that happens once a month.",
        "Leave it to the system: logrotate starts a new one every month on Debian and Ubuntu and removes the older "
        "copy. The command shows its records; it needs administrator rights.",
        "sudo lastb",
        "/bookworm/manpages/utmp.5.en.html"},
    {"Last Login Times (lastlog)",
        "The time and place of each user’s most recent login, which the system keeps.",
        "It has a slot for every possible user number, so its size can look very large; the space it takes on the disk "
        "is small.",
        kSparseRecord,
        "lastlog",
        "/bookworm/login/lastlog.8.en.html"},
    {"Failed Login Counts (faillog)",
        "How many times each user’s login failed, which the system keeps.",
        "It has a slot for every possible user number, so its size can look very large; the space it takes on the disk "
        "is small.",
        kSparseRecord,
        {},
        {}},
}};

// The review guidance of each login record, by the order of kLoginRecords.
const std::array<ReviewGuidance, 4> &loginRecordGuidance()
{
    static const std::array<ReviewGuidance, 4> guidance = [] {
        std::array<ReviewGuidance, 4> built;
        for (std::size_t index = 0; index < built.size(); ++index) {
            const LoginRecordTexts &texts = kLoginRecords[index];
            ReviewGuidance &entry = built[index];
            entry.kind = ReviewKind::system;
            entry.consequence = literal("You lose the record of who logged in and when, which helps to find out "
                                        "whether someone got in who should not have.");
            entry.recovery = literal("Removed records do not come back; the system starts new ones at the next login.");
            entry.nextStep = literal(texts.nextStep);
            entry.fallbackTitle = literal("Record growing fast?");
            entry.fallbackSteps = literals({
                "Many failed attempts mean someone keeps trying passwords over the network: check which login "
                "services, such as SSH, can be reached from outside rather than removing the record.",
                "To keep less history, change the settings for this record in /etc/logrotate.d; that needs "
                "administrator rights.",
            });
            if (!texts.command.empty()) {
                entry.command = literal(texts.command);
            }
            if (!texts.sourcePath.empty()) {
                std::string address(DocumentationSites::kDebianManpages);
                address.append(texts.sourcePath);
                entry.sourceURL = Text(std::move(address));
            }
        }
        return built;
    }();
    return guidance;
}

// The first component of `path` below `base`, or empty when `path` is not below it.
std::string_view firstComponent(std::string_view path, std::string_view base) noexcept
{
    if (path.size() <= base.size() + 1 || !path.starts_with(base) || path[base.size()] != '/') {
        return {};
    }
    const std::string_view rest = path.substr(base.size() + 1);
    return rest.substr(0, std::min(rest.find('/'), rest.size()));
}

std::string joined(std::string_view folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder == "/" ? std::string_view() : folder);
    path.push_back('/');
    path.append(name);
    return path;
}

// What a file directly in /var/log is, by its name: a text log, a login record, or other. A text
// log or login record and its rotated copies share one base name, which makes them one item.
enum class LogFile { other, textLog, loginRecord };

struct LogName {
    LogFile kind = LogFile::other;
    std::string_view base; // the log's own name: the file's name without rotation suffixes
};

// Text logs whose names do not end in ".log".
constexpr std::array kPlainTextLogs{"syslog"sv,
    "messages"sv,
    "secure"sv,
    "maillog"sv,
    "cron"sv,
    "debug"sv,
    "spooler"sv,
    "dmesg"sv,
    "mail.err"sv,
    "mail.warn"sv,
    "mail.info"sv};

constexpr bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// The records of logins the system keeps in /var/log, each with its own texts (kLoginRecords).
constexpr std::array kLoginRecordNames{"wtmp"sv, "btmp"sv, "lastlog"sv, "faillog"sv};

// `name` without what logrotate and others add to a rotated copy: a compression suffix (".gz"),
// ".old", a number (".1"), a date ("-20240105"), in that order from the end, each at most once.
std::string_view withoutRotationSuffixes(std::string_view name) noexcept
{
    std::string_view stem = name;
    for (const std::string_view compression : {".gz"sv, ".xz"sv, ".bz2"sv, ".zst"sv}) {
        if (stem.size() > compression.size() && stem.ends_with(compression)) {
            stem.remove_suffix(compression.size());
            break;
        }
    }
    if (stem.size() > 4 && stem.ends_with(".old")) {
        stem.remove_suffix(4);
    }
    for (int round = 0; round < 2; ++round) {
        std::size_t digits = 0;
        while (digits < stem.size() && isDigit(stem[stem.size() - 1 - digits])) {
            ++digits;
        }
        if (digits == 0 || digits + 1 >= stem.size()) {
            break;
        }
        const char before = stem[stem.size() - 1 - digits];
        if (before != '.' && !(before == '-' && digits >= 8)) {
            break;
        }
        stem.remove_suffix(digits + 1);
    }
    return stem;
}

LogName logName(std::string_view name) noexcept
{
    const std::string_view stem = withoutRotationSuffixes(name);
    if (std::find(kLoginRecordNames.begin(), kLoginRecordNames.end(), stem) != kLoginRecordNames.end()) {
        return {LogFile::loginRecord, stem};
    }
    const bool text = (stem.size() > 4 && stem.ends_with(".log"))
        || std::find(kPlainTextLogs.begin(), kPlainTextLogs.end(), stem) != kPlainTextLogs.end();
    if (!text) {
        return {LogFile::other, name};
    }
    return {LogFile::textLog, stem};
}

// First pieces of reverse-DNS ids: common top-level domains.
constexpr std::array kTopLevelDomains{"org"sv,
    "com"sv,
    "net"sv,
    "io"sv,
    "dev"sv,
    "app"sv,
    "me"sv,
    "de"sv,
    "fr"sv,
    "uk"sv,
    "nl"sv,
    "ch"sv,
    "eu"sv,
    "edu"sv,
    "info"sv,
    "page"sv,
    "tv"sv,
    "us"sv,
    "im"sv,
    "md"sv,
    "sh"sv,
    "xyz"sv,
    "cc"sv,
    "ca"sv,
    "at"sv,
    "be"sv,
    "se"sv,
    "it"sv,
    "es"sv,
    "pl"sv,
    "cz"sv,
    "ru"sv,
    "jp"sv,
    "br"sv,
    "au"sv};

// Last pieces of reverse-DNS ids that say little alone: "com.example.Client" is named with the
// piece before it.
constexpr std::array kGenericLastPieces{"app"sv,
    "application"sv,
    "browser"sv,
    "client"sv,
    "code"sv,
    "desktop"sv,
    "devel"sv,
    "gui"sv,
    "studio"sv,
    "beta"sv,
    "nightly"sv,
    "stable"sv};

// Last pieces of dotted names that say what kind of file or folder it is, not whose: dropped from
// the name ("tool.exe" gives "Tool", "org.example.Tool.exe" gives "Tool").
constexpr std::array kKindSuffixes{"exe"sv,
    "bin"sv,
    "dll"sv,
    "so"sv,
    "dat"sv,
    "db"sv,
    "sqlite"sv,
    "json"sv,
    "xml"sv,
    "ini"sv,
    "conf"sv,
    "cfg"sv,
    "state"sv,
    "lock"sv,
    "tmp"sv,
    "log"sv,
    "d"sv,
    "old"sv,
    "bak"sv,
    "cache"sv};

// Small joining words, kept in lower case inside a name.
constexpr std::array kJoiningWords{
    "a"sv, "an"sv, "and"sv, "at"sv, "by"sv, "for"sv, "in"sv, "of"sv, "on"sv, "or"sv, "the"sv, "to"sv, "with"sv};

constexpr bool isLowerAscii(char c) noexcept
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isUpperAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z';
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (isUpperAscii(x) ? static_cast<char>(x - 'A' + 'a') : x)
            == (isUpperAscii(y) ? static_cast<char>(y - 'A' + 'a') : y);
    });
}

template<std::size_t N>
bool contains(const std::array<std::string_view, N> &words, std::string_view word) noexcept
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view candidate) {
        return equalsIgnoringAsciiCase(candidate, word);
    });
}

// The readable part of a reverse-DNS id as `first` and an optional `second` word, or none when
// `name` is not one.
std::optional<std::pair<std::string_view, std::string_view>> reverseDNSName(std::string_view name) noexcept
{
    const std::size_t firstDot = name.find('.');
    if (firstDot == std::string_view::npos
        || std::find(kTopLevelDomains.begin(), kTopLevelDomains.end(), name.substr(0, firstDot))
            == kTopLevelDomains.end()) {
        return std::nullopt;
    }
    // Three or more non-empty pieces: the last two, with the piece before the last.
    const std::size_t lastDot = name.rfind('.');
    if (lastDot == firstDot) {
        return std::nullopt;
    }
    const std::size_t previousDot = name.rfind('.', lastDot - 1);
    const std::string_view last = name.substr(lastDot + 1);
    const std::string_view previous = name.substr(previousDot + 1, lastDot - previousDot - 1);
    if (last.empty() || previous.empty() || name.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    if (contains(kGenericLastPieces, last)) {
        return std::pair{previous, last};
    }
    return std::pair{last, std::string_view()};
}

// The position where a word of letters followed by a dotted version ("python3.11") splits, or 0.
std::size_t versionSplit(std::string_view word) noexcept
{
    std::size_t letters = 0;
    while (letters < word.size() && (isLowerAscii(word[letters]) || isUpperAscii(word[letters]))) {
        ++letters;
    }
    if (letters < 2 || letters == word.size() || !isDigit(word[letters]) || !isDigit(word.back())
        || word.find('.', letters) == std::string_view::npos) {
        return 0;
    }
    const bool version = std::all_of(word.begin() + static_cast<std::ptrdiff_t>(letters), word.end(), [](char c) {
        return isDigit(c) || c == '.';
    });
    return version ? letters : 0;
}

// True when the character at `i` separates words: a space, or a "-" or "_" that does not stand
// between two digits ("x86_64" and "2024-01-05" are one word each).
bool separatesWords(std::string_view text, std::size_t i) noexcept
{
    const char c = text[i];
    if (c == ' ') {
        return true;
    }
    if (c != '-' && c != '_') {
        return false;
    }
    return !(i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1]));
}

// The words of `text`, front to back.
template<typename Visit>
void forEachWord(std::string_view text, Visit visit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (separatesWords(text, i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !separatesWords(text, i)) {
            ++i;
        }
        visit(text.substr(start, i - start));
    }
}

// The readable words of `name`, joined by single spaces; empty when it has none.
std::string readableName(std::string_view name)
{
    const std::size_t start = name.find_first_not_of('.');
    if (start == std::string_view::npos) {
        return {};
    }
    std::string_view core = name.substr(start, name.find_last_not_of('.') - start + 1);
    if (const std::size_t dot = core.rfind('.'); dot != std::string_view::npos) {
        const std::size_t kept = core.find_last_not_of('.', dot);
        if (kept != std::string_view::npos && contains(kKindSuffixes, core.substr(dot + 1))) {
            core = core.substr(0, kept + 1);
        }
    }
    std::array<std::string_view, 2> parts{core, {}};
    if (const auto id = reverseDNSName(core)) {
        parts = {id->first, id->second};
    }
    // Letter case is only changed in names written in ASCII.
    const bool ascii = std::none_of(core.begin(), core.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80;
    });
    std::size_t wordCount = 0;
    for (const std::string_view part : parts) {
        forEachWord(part, [&](std::string_view) {
            ++wordCount;
        });
    }
    std::string readable;
    readable.reserve(core.size() + 4);
    std::size_t wordIndex = 0;
    for (const std::string_view part : parts) {
        forEachWord(part, [&](std::string_view word) {
            const bool inside = wordIndex > 0 && wordIndex + 1 < wordCount;
            ++wordIndex;
            const bool capitalize = ascii && isLowerAscii(word.front())
                && std::none_of(word.begin(),
                    word.end(),
                    [](char c) {
                        return isUpperAscii(c) || c == '-' || c == '_';
                    })
                && !(inside && contains(kJoiningWords, word));
            if (!readable.empty()) {
                readable.push_back(' ');
            }
            const std::size_t wordStart = readable.size();
            if (const std::size_t split = versionSplit(word); split > 0) {
                readable.append(word.substr(0, split));
                readable.push_back(' ');
                readable.append(word.substr(split));
            } else {
                readable.append(word);
            }
            if (capitalize) {
                readable[wordStart] = static_cast<char>(readable[wordStart] - 'a' + 'A');
            }
        });
    }
    return readable;
}

} // namespace

LinuxAreas::LinuxAreas(std::uint64_t owner, std::string_view homePath, std::string_view systemRoot)
    : m_owner(owner)
{
    const auto add = [&](AreaKind kind, std::string base) {
        std::string evidenceBase = abbreviateHome(base, homePath);
        m_areas.push_back(Area{kind, std::move(base), std::move(evidenceBase)});
    };
    // With no home folder there is nothing below it: only the system areas remain.
    if (!homePath.empty()) {
        m_homeAreasStart = joined(homePath, ".");
        add(AreaKind::cache, joined(homePath, ".cache"));
        add(AreaKind::share, joined(homePath, ".local/share"));
        add(AreaKind::config, joined(homePath, ".config"));
    }
    m_homeAreaCount = m_areas.size();
    const std::string root = systemRoot.empty() ? std::string("/") : std::string(systemRoot);
    m_systemAreasStart = joined(root, "var/");
    add(AreaKind::log, joined(root, "var/log"));
    add(AreaKind::varCache, joined(root, "var/cache"));
    add(AreaKind::varLib, joined(root, "var/lib"));

    const auto prepared = [](std::string_view explanation, const ReviewGuidance &guidance) {
        Classification classification;
        classification.explanation = literal(explanation);
        return PreparedReview(classification, guidance, ItemNaming::none);
    };
    for (std::size_t kind = 0; kind < kAreaTexts.size(); ++kind) {
        m_fileReviews.push_back(prepared(kAreaTexts[kind].fileExplanation, areaGuidance()[kind]));
    }
    m_fileReviews.push_back(prepared(kTextLogExplanation, textLogGuidance()));
    for (std::size_t index = 0; index < kLoginRecords.size(); ++index) {
        m_fileReviews.push_back(prepared(kLoginRecords[index].explanation, loginRecordGuidance()[index]));
    }
}

Text LinuxAreas::friendlyName(std::string_view name, std::string_view /*lowercasedName*/) const
{
    if (const auto proper = LinuxProperNames::properName(name)) {
        return Text::literal(*proper);
    }
    std::string readable = readableName(name);
    if (readable.empty()) {
        return Text(name);
    }
    return Text(std::move(readable));
}

const Classification *LinuxAreas::classify(std::string_view path, StorageEntryKind kind) const
{
    if (!m_homeAreasStart.empty() && path.starts_with(m_homeAreasStart)) {
        if (const Classification *found = classifyIn(0, m_homeAreaCount, path, kind)) {
            return found;
        }
    }
    if (path.starts_with(m_systemAreasStart)) {
        return classifyIn(m_homeAreaCount, m_areas.size(), path, kind);
    }
    return nullptr;
}

const Classification *LinuxAreas::classifyIn(
    std::size_t first, std::size_t last, std::string_view path, StorageEntryKind kind) const
{
    for (std::size_t areaIndex = first; areaIndex < last; ++areaIndex) {
        const Area &area = m_areas[areaIndex];
        const std::string_view item = firstComponent(path, area.base);
        if (item.empty()) {
            continue;
        }
        // A file or link directly in the area is an item of its own; a folder and everything
        // below it are the folder's.
        const bool file = path.size() == area.base.size() + 1 + item.size() && kind != StorageEntryKind::directory
            && kind != StorageEntryKind::package;
        // The rotated copies of a log in /var/log are the log's item.
        const std::string_view key = file && area.kind == AreaKind::log ? logName(item).base : item;
        auto &cache = ClassificationCache::forThisThread();
        const auto tag = static_cast<std::uint8_t>(areaIndex * 2 + (file ? 1 : 0));
        if (const Classification *known = cache.find(m_owner, tag, key)) {
            return known;
        }
        return &cache.store(m_owner, tag, key, build(area, path, item, key, file));
    }
    return nullptr;
}

Classification LinuxAreas::build(
    const Area &area, std::string_view path, std::string_view item, std::string_view key, bool file) const
{
    const auto kind = static_cast<std::size_t>(area.kind);
    const AreaTexts &texts = kAreaTexts[kind];
    const PreparedReview *fileReview = &m_fileReviews[kind];

    std::string ruleID(texts.ruleIDPrefix);
    UnicodeText::appendLowercased(ruleID, key);

    Classification classification;
    classification.ruleID = Text(std::move(ruleID));
    classification.category = texts.category;
    classification.risk = texts.risk;
    classification.confidence = Confidence::medium;
    classification.level = ExplanationLevel::ownerKnown;
    classification.whyLarge = literal(texts.whyLarge);
    if (file) {
        // A file's name does not say who made it: it is shown as it is, with no owner.
        classification.displayName = Text(item);
        classification.explanation = literal(texts.fileExplanation);
        if (area.kind == AreaKind::log) {
            const LogName log = logName(item);
            if (log.kind == LogFile::textLog) {
                classification.displayName = Text(log.base);
                classification.explanation = literal(kTextLogExplanation);
                classification.whyLarge = literal(kTextLogWhyLarge);
                fileReview = &m_fileReviews[kAreaTexts.size()];
            } else if (log.kind == LogFile::loginRecord) {
                const auto index =
                    static_cast<std::size_t>(std::find(kLoginRecordNames.begin(), kLoginRecordNames.end(), log.base)
                        - kLoginRecordNames.begin());
                classification.displayName = literal(kLoginRecords[index].displayName);
                classification.explanation = literal(kLoginRecords[index].explanation);
                classification.whyLarge = literal(kLoginRecords[index].whyLarge);
                classification.owner = literal("The login system");
                classification.risk = RiskLevel::expected;
                fileReview = &m_fileReviews[kAreaTexts.size() + 1 + index];
            }
        }
    } else {
        const Text name = friendlyName(item, {});
        classification.displayName = concat({name.view(), texts.nameSuffix});
        classification.explanation = concat({texts.explanationBefore, name.view(), texts.explanationAfter});
        classification.owner = name;
    }
    const Text evidence = concat({area.evidenceBase, "/", key});
    classification.evidence.push_back(
        StorageEvidence{file ? EvidenceKind::path : EvidenceKind::storageFamily, evidence});

    // The place to review is the item itself (for a log, the log the rotated copies were made
    // from): what the evidence reads back into (in the system's areas, the evidence itself).
    const std::string keyPath = joined(area.base, key);
    const Text base = evidence == keyPath ? evidence : Text(keyPath);
    if (file) {
        fileReview->complete(classification, base, path);
    } else {
        PreparedReview(classification, areaGuidance()[kind], ItemNaming::none).complete(classification, base, path);
    }
    return classification;
}

} // namespace orvik
