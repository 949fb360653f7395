#include "OrvikEngine/GenericAreas.h"

#include <algorithm>
#include <array>
#include <utility>

#include "OrvikApplication/Text/UnicodeText.h"
#include "OrvikDomain/LexicalPath.h"
#include "OrvikEngine/ClassificationCache.h"
#include "OrvikEngine/ClassificationSupport.h"
#include "OrvikEngine/ReviewRecipes.h"
#include "OrvikEngine/Rules/RuleIds.h"

namespace orvik
{
namespace
{

using ClassificationSupport::concat;
using ClassificationSupport::literal;
using ClassificationSupport::lookup;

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

} // namespace

GenericAreas::GenericAreas(std::uint64_t owner, std::string_view homePath, const AppIdentities &installedApps)
    : m_owner(owner)
{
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
        if (m_apps.find(key) != m_apps.end()) {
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
        m_apps.emplace(std::move(key),
            PreparedApp{std::move(container),
                std::move(support),
                std::move(caches),
                std::move(containerReview),
                std::move(supportReview),
                std::move(cachesReview)});
    }

    m_containerWithoutApp = genericTemplate(StorageCategory::applicationData,
        literal("Application Container Data"),
        std::nullopt,
        literal("Files an app keeps in its own private folder."),
        kContainerWhyLarge,
        RiskLevel::review);
    m_containerWithoutAppReview.emplace(m_containerWithoutApp);
    m_cachesWithoutApp = genericTemplate(StorageCategory::cachesAndLogs,
        literal("Temporary Files from an Unidentified App"),
        std::nullopt,
        literal("This is stored where apps normally keep temporary copies, but the app "
                "that created it could not be confirmed."),
        kCachesWhyLarge,
        RiskLevel::rebuildable);
    m_cachesWithoutAppReview.emplace(m_cachesWithoutApp);
    // Cloud files get the cloud recipe, whose texts do not depend on the provider.
    m_cloudReview.emplace(genericTemplate(StorageCategory::cloudData,
        literal("Cloud Storage"),
        std::nullopt,
        literal(kCloudExplanation),
        "",
        RiskLevel::expected));

    // With no home folder there is nothing below it: only the shared area remains.
    if (!homePath.empty()) {
        const auto homeArea = [&](AreaKind kind, std::string_view folder, std::string_view prefix) {
            std::string base(homePath);
            base.append("/Library/");
            base.append(folder);
            std::string evidenceBase = abbreviateHome(base, homePath);
            m_areas.push_back(Area{kind, std::move(base), std::move(evidenceBase), prefix});
        };
        homeArea(AreaKind::cloudStorage, "CloudStorage", RuleIds::kGenericCloudStoragePrefix);
        homeArea(AreaKind::containers, "Containers", RuleIds::kGenericContainersPrefix);
        homeArea(AreaKind::groupContainers, "Group Containers", RuleIds::kGenericGroupContainersPrefix);
        homeArea(AreaKind::applicationSupport, "Application Support", RuleIds::kGenericApplicationSupportPrefix);
        homeArea(AreaKind::caches, "Caches", RuleIds::kGenericCachesPrefix);
    }
    m_areas.push_back(Area{AreaKind::sharedSupport,
        "/Library/Application Support",
        "/Library/Application Support",
        RuleIds::kGenericSharedApplicationSupportPrefix});
}

const GenericAreas::PreparedApp *GenericAreas::resolveIdentity(std::string_view lowercasedName) const
{
    if (const auto found = m_apps.find(lowercasedName); found != m_apps.end()) {
        return &found->second;
    }
    // Group-container names carry a team or "group" prefix: try the text after the first dot.
    const std::string_view rest = afterFirstDot(lowercasedName);
    if (rest.empty() || rest.size() == lowercasedName.size()) {
        return nullptr;
    }
    if (const auto found = m_apps.find(rest); found != m_apps.end()) {
        return &found->second;
    }
    return nullptr;
}

Text GenericAreas::friendlyName(std::string_view name, std::string_view lowercasedName) const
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

const Classification *GenericAreas::classify(std::string_view path, StorageEntryKind /*kind*/) const
{
    // Every area lies in a Library folder: the home folder's or the shared one.
    if (path.find("/Library/") == std::string_view::npos) {
        return nullptr;
    }
    for (std::size_t areaIndex = 0; areaIndex < m_areas.size(); ++areaIndex) {
        const Area &area = m_areas[areaIndex];
        const std::string_view component = firstComponent(path, area.base);
        if (component.empty()) {
            continue;
        }
        auto &cache = ClassificationCache::forThisThread();
        const auto tag = static_cast<std::uint8_t>(areaIndex);
        if (const Classification *known = cache.find(m_owner, tag, component)) {
            return known;
        }
        return &cache.store(m_owner, tag, component, classify(area, path, component));
    }
    return nullptr;
}

Classification GenericAreas::classify(const Area &area, std::string_view path, std::string_view component) const
{
    std::string ruleID(area.ruleIDPrefix);
    const std::size_t nameStart = ruleID.size();
    UnicodeText::appendLowercased(ruleID, component);
    const std::string_view lowercased = std::string_view(ruleID).substr(nameStart);
    const bool docker = ReviewRecipes::mentionsDocker(lowercased);

    const PreparedReview *review = nullptr;
    bool appFound = false;
    Classification classification;
    const auto fromTemplate = [&](const Classification &prepared, const PreparedReview &preparedReview) {
        classification = prepared;
        review = &preparedReview;
    };
    switch (area.kind) {
    case AreaKind::cloudStorage: {
        Text name = friendlyName(component, lowercased);
        const bool better = name.view() != component;
        classification = genericTemplate(StorageCategory::cloudData,
            better ? name : literal("Cloud Storage"),
            better ? std::optional<Text>(name) : std::nullopt,
            literal(kCloudExplanation),
            "Files you open often, or mark for offline use, can stay downloaded.",
            RiskLevel::expected);
        review = &*m_cloudReview;
        break;
    }
    case AreaKind::containers:
    case AreaKind::groupContainers:
        if (const PreparedApp *app = resolveIdentity(lowercased)) {
            fromTemplate(app->container, app->containerReview);
            appFound = true;
        } else {
            fromTemplate(m_containerWithoutApp, *m_containerWithoutAppReview);
        }
        break;
    case AreaKind::applicationSupport:
        if (const PreparedApp *app = resolveIdentity(lowercased)) {
            fromTemplate(app->applicationSupport, app->applicationSupportReview);
        } else {
            const Text name = friendlyName(component, lowercased);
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
            fromTemplate(m_cachesWithoutApp, *m_cachesWithoutAppReview);
        }
        break;
    case AreaKind::sharedSupport: {
        const Text name = friendlyName(component, lowercased);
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

} // namespace orvik
