#include "OrvikEngine/ClassificationEngine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/DetectorCatalog.h"
#include "OrvikEngine/ReviewPlanner.h"

namespace orvik
{
namespace
{

using namespace std::string_view_literals;

Text literal(std::string_view text) noexcept
{
    return Text::literal(text);
}

// The pieces joined into one shared text, with a single allocation for the joined string.
Text concat(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const auto piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (const auto piece : pieces) {
        text.append(piece);
    }
    return Text(std::move(text));
}

// The first component of `path` below `base`, or empty when `path` is not below it.
std::string_view firstComponent(std::string_view path, std::string_view base) noexcept
{
    if (path.size() <= base.size() + 1 || !path.starts_with(base) || path[base.size()] != '/') {
        return {};
    }
    std::string_view rest = path.substr(base.size() + 1);
    while (rest.starts_with('/')) {
        rest.remove_prefix(1);
    }
    return rest.substr(0, std::min(rest.find('/'), rest.size()));
}

std::string_view lastComponent(std::string_view path) noexcept
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The text after the first "." of a name once empty pieces are dropped: "group.com.docker" gives
// "com.docker", ".hidden" and "name." give "hidden" and "name"; a name without "." gives itself.
// Empty when the name has nothing but dots.
std::string_view afterFirstDot(std::string_view name) noexcept
{
    const std::size_t start = name.find_first_not_of('.');
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t dot = name.find('.', start);
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    }
    return name.substr(dot + 1);
}

// The last non-empty "."-separated piece of a name; the name itself when it has none.
std::string_view lastDotPiece(std::string_view name) noexcept
{
    const std::size_t end = name.find_last_not_of('.');
    if (end == std::string_view::npos) {
        return name;
    }
    const std::size_t dot = name.rfind('.', end);
    return dot == std::string_view::npos ? name.substr(0, end + 1) : name.substr(dot + 1, end - dot);
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kCloudProviders{{
    {"dropbox", "Dropbox"},
    {"onedrive-personal", "Microsoft OneDrive"},
    {"onedrive-business1", "Microsoft OneDrive"},
    {"google drive", "Google Drive"},
    {"icloud drive", "iCloud Drive"},
}};

// Area names of unidentified entries, by the anchor's last component ("Library" is decided apart).
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kAreaNames{{
    {"WebKit", "web content data"},
    {"HTTPStorages", "website data"},
    {"Preferences", "app settings"},
    {"Saved Application State", "saved app windows"},
    {"Metadata", "search and app indexes"},
    {"Receipts", "installation records"},
    {"Frameworks", "shared software parts"},
    {"LaunchAgents", "background app helpers"},
    {"LaunchDaemons", "background system helpers"},
    {"PrivilegedHelperTools", "app helper tools"},
    {"Fonts", "fonts"},
    {"Audio", "audio files"},
    {"Java", "Java tools"},
    {"share", "Homebrew shared files"},
    {"lib", "Homebrew libraries"},
    {"var", "Homebrew service data"},
    {".gradle", "Gradle files"},
    {".android", "Android development files"},
    {".npm", "Node package files"},
}};

// Areas below a root whose entries are anchored two levels deep (the app folder inside them).
constexpr std::array kTwoLevelAreas{
    "Application Support"sv, "Caches"sv, "Containers"sv, "Group Containers"sv, "CloudStorage"sv};

template<std::size_t N>
std::optional<std::string_view> lookup(
    const std::array<std::pair<std::string_view, std::string_view>, N> &table, std::string_view key) noexcept
{
    for (const auto &[candidate, value] : table) {
        if (candidate == key) {
            return value;
        }
    }
    return std::nullopt;
}

bool mentionsDocker(std::string_view text) noexcept
{
    return text.find("docker") != std::string_view::npos;
}

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

constexpr std::string_view kContainerWhyLarge =
    "An app may keep downloads, account history, settings, and temporary files here.";
constexpr std::string_view kApplicationSupportWhyLarge =
    "Apps can keep downloads, history, add-ons, and other working files here.";
constexpr std::string_view kCachesWhyLarge = "These copies grow as apps open media, download content, and reuse files.";
constexpr std::string_view kCloudExplanation = "Cloud files that are also kept on this Mac.";

// A classification of the generic classifiers with every field but ruleID and evidence: the
// template from which a prepared review is made.
Classification genericTemplate(StorageCategory category,
    Text displayName,
    std::optional<Text> owner,
    Text explanation,
    std::string_view whyLarge,
    RiskLevel risk)
{
    Classification classification;
    classification.category = category;
    classification.displayName = std::move(displayName);
    classification.owner = std::move(owner);
    classification.explanation = std::move(explanation);
    classification.whyLarge = literal(whyLarge);
    classification.risk = risk;
    classification.confidence = Confidence::medium;
    classification.level = ExplanationLevel::ownerKnown;
    return classification;
}

// Generic and unidentified classifications are pure functions of a short key (the area and the
// app folder's name, or the anchor) for a given engine, and a depth-first scan meets the same
// folder for many entries in a row. Each thread keeps the last few of them, so that a repeat costs
// a copy of shared texts instead of building them again. Slots belong to one engine by serial
// number (never reused, unlike an address); a hit returns exactly what building would.
std::atomic<std::uint64_t> nextEngineSerial{1};

class ClassificationMemo
{
public:
    static constexpr std::uint8_t kUnknownTag = 0xFF;

    const Classification *find(std::uint64_t engine, std::uint8_t tag, std::string_view key) const
    {
        const Slot &slot = m_slots[slotFor(tag, key)];
        if (slot.engine == engine && slot.tag == tag && slot.key == key) {
            return &slot.value;
        }
        return nullptr;
    }

    // Keeps `value` and returns the kept copy (valid until the next store on this thread).
    const Classification &store(std::uint64_t engine, std::uint8_t tag, std::string_view key, Classification value)
    {
        Slot &slot = m_slots[slotFor(tag, key)];
        slot.engine = engine;
        slot.tag = tag;
        slot.key.assign(key);
        slot.value = std::move(value);
        return slot.value;
    }

    static ClassificationMemo &forThisThread()
    {
        thread_local ClassificationMemo memo;
        return memo;
    }

private:
    static constexpr std::size_t kSlots = 32;
    struct Slot {
        std::uint64_t engine = 0;
        std::uint8_t tag = 0;
        std::string key;
        Classification value;
    };

    static std::size_t slotFor(std::uint8_t tag, std::string_view key) noexcept
    {
        return (std::hash<std::string_view>{}(key) + tag * 0x9e3779b97f4a7c15ULL) % kSlots;
    }

    std::array<Slot, kSlots> m_slots;
};

} // namespace

struct ClassificationEngine::State {
    // A catalogue rule prepared for this home folder: the finished classification for a prefix
    // rule (all but per-item review path and name), its review base, and its prepared review.
    struct PreparedRule {
        Classification finished;
        Text base;
        PreparedReview review;
        bool needsCompletion = false; // per-item naming, or an extension rule
    };

    // The texts and reviews naming one installed app in the generic areas.
    struct PreparedApp {
        Classification container;
        Classification applicationSupport;
        Classification caches;
        PreparedReview containerReview;
        PreparedReview applicationSupportReview;
        PreparedReview cachesReview;
    };

    enum class AreaKind { cloudStorage, containers, groupContainers, applicationSupport, caches, sharedSupport };
    struct Area {
        AreaKind kind;
        std::string base; // the area folder, normalised
        std::string evidenceBase; // its home abbreviation (the shared area: itself)
        std::string_view ruleIDPrefix;
    };

    State(std::string_view homeFolder, const AppIdentities &installedApps);

    std::uint64_t serial = nextEngineSerial.fetch_add(1, std::memory_order_relaxed);
    std::string homePath;
    const std::vector<PathRule> *rules;
    CatalogIndex index;
    std::vector<PreparedRule> preparedRules;
    std::unordered_map<std::string, PreparedApp, StringHash, std::equal_to<>> apps;
    std::vector<Area> areas; // in the order in which they are tried

    // The classifications without an app, the same for every folder.
    Classification containerWithoutApp;
    Classification cachesWithoutApp;
    std::optional<PreparedReview> containerWithoutAppReview;
    std::optional<PreparedReview> cachesWithoutAppReview;
    std::optional<PreparedReview> cloudReview;

    void classifyByRule(const CatalogIndex::Match &match, std::string_view path, Classification &out) const;
    // The area classification of `path` kept in this thread's memo, or null outside every area.
    [[nodiscard]] const Classification *classifyArea(std::string_view path) const;
    [[nodiscard]] Classification classifyArea(
        const Area &area, std::string_view path, std::string_view component) const;
    // Kept in this thread's memo like the areas'.
    [[nodiscard]] const Classification &classifyUnknown(
        const StorageObservation &observation, std::string_view path) const;

    [[nodiscard]] const PreparedApp *resolveIdentity(std::string_view lowercasedName) const;
    [[nodiscard]] Text friendlyComponent(std::string_view name, std::string_view lowercasedName) const;
    [[nodiscard]] std::string abbreviated(std::string_view path) const { return abbreviateHome(path, homePath); }
};

ClassificationEngine::State::State(std::string_view homeFolder, const AppIdentities &installedApps)
    : homePath(LexicalPath::normalize(homeFolder))
    , rules(&DetectorCatalog::rules())
    , index(*rules, homePath)
{
    // Catalogue rules: everything but per-item naming and the file of an extension rule is the
    // same for every observation a rule accepts.
    preparedRules.reserve(rules->size());
    for (const PathRule &rule : *rules) {
        Classification finished;
        finished.ruleID = rule.id;
        finished.category = rule.category;
        finished.displayName = rule.displayName;
        finished.owner = rule.owner;
        finished.explanation = rule.explanation;
        finished.whyLarge = rule.whyLarge;
        finished.nextStep = rule.nextStep.value_or(Text{});
        finished.risk = rule.risk;
        finished.confidence = rule.confidence;
        finished.level = rule.confidence == Confidence::high ? ExplanationLevel::known : ExplanationLevel::ownerKnown;
        PreparedReview review(finished);
        Text base;
        bool needsCompletion = review.namesItems();
        switch (rule.matcher.kind()) {
        case RuleMatcher::Kind::homePrefix:
        case RuleMatcher::Kind::absolutePrefix: {
            // The full prefix as a match returns it; its abbreviation is the evidence, and the
            // planner reads the evidence back into this same folder.
            const std::string prefix = rule.matcher.kind() == RuleMatcher::Kind::homePrefix
                ? homePath + "/" + rule.matcher.prefix()
                : rule.matcher.prefix();
            finished.evidence = {StorageEvidence{EvidenceKind::path, Text(abbreviated(prefix))}};
            base = Text(ReviewPlanner::reviewBase(finished, {}, homePath));
            break;
        }
        case RuleMatcher::Kind::fileExtensions:
            needsCompletion = true;
            break;
        }
        if (!needsCompletion) {
            review.complete(finished, base, {});
        }
        preparedRules.push_back(PreparedRule{std::move(finished), std::move(base), std::move(review), needsCompletion});
    }

    // Installed apps by lower-cased bundle identifier; of colliding keys the first in sorted order wins.
    std::vector<const AppIdentities::value_type *> entries;
    entries.reserve(installedApps.size());
    for (const auto &entry : installedApps) {
        entries.push_back(&entry);
    }
    std::sort(entries.begin(), entries.end(), [](const auto *a, const auto *b) {
        return a->first < b->first;
    });
    for (const auto *entry : entries) {
        std::string key = UnicodeText::lowercased(entry->first);
        if (apps.find(key) != apps.end()) {
            continue;
        }
        const Text name(entry->second.displayName);
        Classification container = genericTemplate(StorageCategory::applicationData,
            name,
            name,
            concat({"Files kept by ", name.view(), "."}),
            kContainerWhyLarge,
            RiskLevel::review);
        Classification support = genericTemplate(StorageCategory::applicationData,
            name,
            name,
            concat({"Files kept by ", name.view(), " so it can remember your work and settings."}),
            kApplicationSupportWhyLarge,
            RiskLevel::review);
        Classification caches = genericTemplate(StorageCategory::cachesAndLogs,
            concat({name.view(), " Temporary Files"}),
            name,
            concat({"Temporary copies made by ", name.view(), " so it can work faster."}),
            kCachesWhyLarge,
            RiskLevel::rebuildable);
        PreparedReview containerReview(container);
        PreparedReview supportReview(support);
        PreparedReview cachesReview(caches);
        apps.emplace(std::move(key),
            PreparedApp{std::move(container),
                std::move(support),
                std::move(caches),
                std::move(containerReview),
                std::move(supportReview),
                std::move(cachesReview)});
    }

    containerWithoutApp = genericTemplate(StorageCategory::applicationData,
        literal("Application Container Data"),
        std::nullopt,
        literal("Files an app keeps in its own private folder."),
        kContainerWhyLarge,
        RiskLevel::review);
    containerWithoutAppReview.emplace(containerWithoutApp);
    cachesWithoutApp = genericTemplate(StorageCategory::cachesAndLogs,
        literal("Temporary Files from an Unidentified App"),
        std::nullopt,
        literal("This is stored where apps normally keep temporary copies, but the app "
                "that created it could not be confirmed."),
        kCachesWhyLarge,
        RiskLevel::rebuildable);
    cachesWithoutAppReview.emplace(cachesWithoutApp);
    // Cloud files get the cloud recipe, whose texts do not depend on the provider.
    cloudReview.emplace(genericTemplate(StorageCategory::cloudData,
        literal("Cloud Storage"),
        std::nullopt,
        literal(kCloudExplanation),
        "",
        RiskLevel::expected));

    // With no home folder there is nothing below it: only the shared area remains.
    if (!homePath.empty()) {
        const auto homeArea = [&](AreaKind kind, std::string_view folder, std::string_view prefix) {
            std::string base = homePath + "/Library/";
            base.append(folder);
            std::string evidenceBase = abbreviated(base);
            areas.push_back(Area{kind, std::move(base), std::move(evidenceBase), prefix});
        };
        homeArea(AreaKind::cloudStorage, "CloudStorage", "generic.cloud-storage.");
        homeArea(AreaKind::containers, "Containers", "generic.containers.");
        homeArea(AreaKind::groupContainers, "Group Containers", "generic.group-containers.");
        homeArea(AreaKind::applicationSupport, "Application Support", "generic.application-support.");
        homeArea(AreaKind::caches, "Caches", "generic.cache.");
    }
    areas.push_back(Area{AreaKind::sharedSupport,
        "/Library/Application Support",
        "/Library/Application Support",
        "generic.shared-application-support."});
}

const ClassificationEngine::State::PreparedApp *ClassificationEngine::State::resolveIdentity(
    std::string_view lowercasedName) const
{
    if (const auto found = apps.find(lowercasedName); found != apps.end()) {
        return &found->second;
    }
    // Group-container names carry a team or "group" prefix: try the text after the first dot.
    const std::string_view rest = afterFirstDot(lowercasedName);
    if (rest.empty() || rest.size() == lowercasedName.size()) {
        return nullptr;
    }
    if (const auto found = apps.find(rest); found != apps.end()) {
        return &found->second;
    }
    return nullptr;
}

Text ClassificationEngine::State::friendlyComponent(std::string_view name, std::string_view lowercasedName) const
{
    if (const PreparedApp *app = resolveIdentity(lowercasedName)) {
        return app->container.displayName;
    }
    if (const auto provider = lookup(kCloudProviders, lowercasedName)) {
        return literal(*provider);
    }
    std::string friendly(name.find('.') == std::string_view::npos ? name : lastDotPiece(name));
    std::replace(friendly.begin(), friendly.end(), '-', ' ');
    std::replace(friendly.begin(), friendly.end(), '_', ' ');
    return Text(std::move(friendly));
}

void ClassificationEngine::State::classifyByRule(
    const CatalogIndex::Match &match, std::string_view path, Classification &classification) const
{
    const PreparedRule &prepared = preparedRules[match.rule];
    classification = prepared.finished;
    if (!prepared.needsCompletion) {
        return;
    }
    if (match.fileType != nullptr) {
        // The file itself is the evidence and the folder to review (its abbreviation reads back
        // into the same path).
        classification.evidence = {StorageEvidence{EvidenceKind::fileType, *match.fileType},
            StorageEvidence{EvidenceKind::path, Text(abbreviated(path))}};
        prepared.review.complete(classification, Text(path), path);
    } else {
        prepared.review.complete(classification, prepared.base, path);
    }
}

const Classification *ClassificationEngine::State::classifyArea(std::string_view path) const
{
    // Every area lies in a Library folder: the home folder's or the shared one.
    if (path.find("/Library/") == std::string_view::npos) {
        return nullptr;
    }
    for (std::size_t areaIndex = 0; areaIndex < areas.size(); ++areaIndex) {
        const Area &area = areas[areaIndex];
        const std::string_view component = firstComponent(path, area.base);
        if (component.empty()) {
            continue;
        }
        auto &memo = ClassificationMemo::forThisThread();
        const auto tag = static_cast<std::uint8_t>(areaIndex);
        if (const Classification *known = memo.find(serial, tag, component)) {
            return known;
        }
        return &memo.store(serial, tag, component, classifyArea(area, path, component));
    }
    return nullptr;
}

Classification ClassificationEngine::State::classifyArea(
    const Area &area, std::string_view path, std::string_view component) const
{
    std::string ruleID(area.ruleIDPrefix);
    const std::size_t nameStart = ruleID.size();
    UnicodeText::appendLowercased(ruleID, component);
    const std::string_view lowercased = std::string_view(ruleID).substr(nameStart);
    const bool docker = mentionsDocker(lowercased);

    const PreparedReview *review = nullptr;
    bool appFound = false;
    Classification classification;
    const auto fromTemplate = [&](const Classification &prepared, const PreparedReview &preparedReview) {
        classification = prepared;
        review = &preparedReview;
    };
    switch (area.kind) {
    case AreaKind::cloudStorage: {
        Text name = friendlyComponent(component, lowercased);
        const bool better = name.view() != component;
        classification = genericTemplate(StorageCategory::cloudData,
            better ? name : literal("Cloud Storage"),
            better ? std::optional<Text>(name) : std::nullopt,
            literal(kCloudExplanation),
            "Files you open often, or mark for offline use, can stay downloaded.",
            RiskLevel::expected);
        review = &*cloudReview;
        break;
    }
    case AreaKind::containers:
    case AreaKind::groupContainers:
        if (const PreparedApp *app = resolveIdentity(lowercased)) {
            fromTemplate(app->container, app->containerReview);
            appFound = true;
        } else {
            fromTemplate(containerWithoutApp, *containerWithoutAppReview);
        }
        break;
    case AreaKind::applicationSupport:
        if (const PreparedApp *app = resolveIdentity(lowercased)) {
            fromTemplate(app->applicationSupport, app->applicationSupportReview);
        } else {
            const Text name = friendlyComponent(component, lowercased);
            classification = genericTemplate(StorageCategory::applicationData,
                concat({name.view(), " Data"}),
                std::nullopt,
                concat({"Files kept by ", name.view(), " so it can remember your work and settings."}),
                kApplicationSupportWhyLarge,
                RiskLevel::review);
        }
        break;
    case AreaKind::caches:
        if (const PreparedApp *app = resolveIdentity(lowercased)) {
            fromTemplate(app->caches, app->cachesReview);
        } else {
            fromTemplate(cachesWithoutApp, *cachesWithoutAppReview);
        }
        break;
    case AreaKind::sharedSupport: {
        const Text name = friendlyComponent(component, lowercased);
        classification = genericTemplate(StorageCategory::applicationData,
            concat({name.view(), " shared files"}),
            std::nullopt,
            concat({"Files installed for every user by ", name.view(), " or a related app."}),
            "Apps can keep add-ons, templates, downloads, and shared working files here.",
            RiskLevel::review);
        break;
    }
    }

    classification.ruleID = Text(std::move(ruleID));
    const bool namesBundle = (area.kind == AreaKind::containers || area.kind == AreaKind::groupContainers) && appFound;
    classification.evidence.reserve(namesBundle ? 2 : 1);
    classification.evidence.push_back(
        StorageEvidence{EvidenceKind::storageFamily, concat({area.evidenceBase, "/", component})});
    if (namesBundle) {
        classification.evidence.push_back(StorageEvidence{EvidenceKind::bundleIdentifier, Text(component)});
    }

    // The folder to review is the app folder itself: what the evidence reads back into.
    const Text base(path.substr(0, area.base.size() + 1 + component.size()));
    // A prepared review stands for every id but those that mention Docker, whose recipe differs.
    if (review != nullptr && (area.kind == AreaKind::cloudStorage || !docker)) {
        review->complete(classification, base, path);
    } else {
        PreparedReview(classification).complete(classification, base, path);
    }
    return classification;
}

const Classification &ClassificationEngine::State::classifyUnknown(
    const StorageObservation &observation, std::string_view path) const
{
    // The anchor: the root, or the first folder below it (the first two in the app areas).
    std::string normalizedRoot;
    std::string_view root = observation.rootPath();
    if (!LexicalPath::isNormalized(root)) {
        normalizedRoot = LexicalPath::normalize(root);
        root = normalizedRoot;
    }
    std::string_view anchor = root;
    if (path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/') {
        const std::size_t start = root.size() + 1;
        const std::string_view rest = path.substr(start);
        const std::size_t firstEnd = std::min(rest.find('/'), rest.size());
        std::size_t keptEnd = firstEnd;
        if (firstEnd < rest.size()
            && std::find(kTwoLevelAreas.begin(), kTwoLevelAreas.end(), rest.substr(0, firstEnd))
                != kTwoLevelAreas.end()) {
            keptEnd = std::min(rest.find('/', firstEnd + 1), rest.size());
        }
        anchor = path.substr(0, start + keptEnd);
    }

    auto &memo = ClassificationMemo::forThisThread();
    if (const Classification *known = memo.find(serial, ClassificationMemo::kUnknownTag, anchor)) {
        return *known;
    }

    const std::string_view last = lastComponent(anchor);
    Text areaName;
    if (last == "Library") {
        // The user's own Library holds hidden app files; any other Library is shared.
        const bool ownLibrary = !homePath.empty() && LexicalPath::isAtOrBelow(anchor, homePath);
        areaName = literal(ownLibrary ? "hidden app files" : "shared app files");
    } else if (const auto known = lookup(kAreaNames, last)) {
        areaName = literal(*known);
    } else {
        const std::string lowercasedLast = UnicodeText::lowercased(last);
        areaName = concat({friendlyComponent(last, lowercasedLast).view(), " files"});
    }

    Text evidence(abbreviated(anchor));
    std::string ruleID("unknown.");
    UnicodeText::appendLowercased(ruleID, evidence.view());
    std::string explanation("These files are in ");
    UnicodeText::appendLowercased(explanation, areaName.view());
    explanation.append(", but no reliable storage standard identifies their exact purpose.");

    Classification classification;
    classification.ruleID = Text(std::move(ruleID));
    classification.category = StorageCategory::unclassified;
    classification.displayName = concat({"Unidentified ", areaName.view()});
    classification.explanation = Text(std::move(explanation));
    classification.whyLarge =
        literal("This location may contain files from an app or tool the current rule set does not recognize yet.");
    classification.risk = RiskLevel::unknown;
    classification.confidence = Confidence::low;
    classification.level = ExplanationLevel::unknown;
    classification.evidence = {StorageEvidence{EvidenceKind::path, std::move(evidence)}};
    PreparedReview(classification).complete(classification, Text(anchor), path);
    return memo.store(serial, ClassificationMemo::kUnknownTag, anchor, std::move(classification));
}

ClassificationEngine::ClassificationEngine(std::string_view homeFolder, const AppIdentities &installedApps)
    : m_state(std::make_shared<const State>(homeFolder, installedApps))
{
}

Classification ClassificationEngine::classify(const StorageObservation &observation) const
{
    Classification classification;
    classifyInto(observation, classification);
    return classification;
}

void ClassificationEngine::classifyInto(const StorageObservation &observation, Classification &out) const
{
    const State &state = *m_state;
    // Scanned paths are already normal: only a path that is not gets copied.
    std::string normalized;
    std::string_view path = observation.path();
    if (!LexicalPath::isNormalized(path)) {
        normalized = LexicalPath::normalize(path);
        path = normalized;
    }
    // Copy-assigning into `out` reuses the storage of its vectors from the previous entry.
    if (const auto match = state.index.firstMatch(path, observation.kind())) {
        state.classifyByRule(*match, path, out);
    } else if (const Classification *area = state.classifyArea(path)) {
        out = *area;
    } else {
        out = state.classifyUnknown(observation, path);
    }
}

const std::string &ClassificationEngine::homePath() const noexcept
{
    return m_state->homePath;
}

const std::vector<PathRule> &ClassificationEngine::rules() const noexcept
{
    return *m_state->rules;
}

} // namespace orvik
