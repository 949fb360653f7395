#include "ResultsListModel.h"

#include <algorithm>

#include <QLocale>
#include <QUrl>

#include "PresentationSupport.h"

namespace lumidor
{

using namespace orvik;

namespace
{

constexpr std::size_t kFirstItems = 5;

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names that come from the file system may hold bytes that are not UTF-8.
QString fromBytes(std::string_view text)
{
    return QString::fromStdString(displayText(text));
}

QString bytes(std::int64_t count)
{
    return QString::fromStdString(byteText(count));
}

std::string_view riskSymbol(RiskLevel risk)
{
    switch (risk) {
    case RiskLevel::expected:
        return "checkmark.circle";
    case RiskLevel::rebuildable:
        return "arrow.triangle.2.circlepath";
    case RiskLevel::review:
        return "eye";
    case RiskLevel::unknown:
        return "questionmark.circle";
    }
    return "questionmark.circle";
}

bool isStopped(const ExplanationReport &report)
{
    const auto &counts = report.scan.summary.issueCounts;
    const auto cancelled = counts.find(ScanIssueKind::cancelled);
    return cancelled != counts.end() && cancelled->second > 0;
}

// A guide address is shown only when it is a web address a browser can open.
QString webAddress(const std::optional<Text> &source)
{
    if (!source) {
        return {};
    }
    const QUrl url(fromView(*source), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        return {};
    }
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

ResultsListModel::ResultsListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_rows = buildRows();
}

void ResultsListModel::setAppModel(AppModel *model)
{
    if (m_appModel == model) {
        return;
    }
    if (m_appModel) {
        disconnect(m_appModel, nullptr, this, nullptr);
    }
    m_appModel = model;
    if (m_appModel) {
        connect(m_appModel, &AppModel::reportChanged, this, [this] {
            beginResetModel();
            m_showAllItems.clear();
            m_rows = buildRows();
            endResetModel();
            emit reportChanged();
        });
    }
    beginResetModel();
    m_rows = buildRows();
    endResetModel();
    emit appModelChanged();
    emit reportChanged();
}

const ExplanationReport *ResultsListModel::report() const
{
    if (!m_appModel || !m_appModel->report()) {
        return nullptr;
    }
    return &*m_appModel->report();
}

int ResultsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QHash<int, QByteArray> ResultsListModel::roleNames() const
{
    return {
        {int(Role::kind), "kind"},
        {int(Role::key), "key"},
        {int(Role::categoryId), "categoryId"},
        {int(Role::itemId), "itemId"},
        {int(Role::title), "title"},
        {int(Role::subtitle), "subtitle"},
        {int(Role::symbolName), "symbolName"},
        {int(Role::bytesText), "bytesText"},
        {int(Role::summaryText), "summaryText"},
        {int(Role::isExpanded), "isExpanded"},
        {int(Role::isFirstItem), "isFirstItem"},
        {int(Role::toggleText), "toggleText"},
        {int(Role::hasGuidance), "hasGuidance"},
        {int(Role::consequence), "consequence"},
        {int(Role::recovery), "recovery"},
        {int(Role::nextStep), "nextStep"},
        {int(Role::revealMode), "revealMode"},
        {int(Role::revealHint), "revealHint"},
        {int(Role::fallbackTitle), "fallbackTitle"},
        {int(Role::fallbackSteps), "fallbackSteps"},
        {int(Role::showsSimulatorNote), "showsSimulatorNote"},
        {int(Role::owner), "owner"},
        {int(Role::deviceName), "deviceName"},
        {int(Role::runtimeText), "runtimeText"},
        {int(Role::deviceNameMissing), "deviceNameMissing"},
        {int(Role::measuredText), "measuredText"},
        {int(Role::reviewPath), "reviewPath"},
        {int(Role::sourceUrl), "sourceUrl"},
    };
}

QVariant ResultsListModel::data(const QModelIndex &index, int roleValue) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_rows.size()) {
        return {};
    }
    const Row &row = m_rows[static_cast<std::size_t>(index.row())];
    const auto role = static_cast<Role>(roleValue);
    if (role == Role::kind) {
        return QVariant::fromValue(row.kind);
    }
    if (role == Role::key) {
        return keyOf(row);
    }
    const ExplanationReport *shown = report();
    if (shown == nullptr || row.category >= shown->categories.size()) {
        return {};
    }
    const CategorySummary &category = shown->categories[row.category];
    const QString categoryId = fromView(category.id());
    switch (row.kind) {
    case RowKind::categoryHeader:
        if (role == Role::categoryId) {
            return categoryId;
        }
        if (role == Role::title) {
            return fromView(title(category.category));
        }
        if (role == Role::summaryText) {
            return fromView(summary(category.category));
        }
        if (role == Role::symbolName) {
            return fromView(symbolName(category.category));
        }
        if (role == Role::bytesText) {
            return bytes(category.measuredBytes);
        }
        if (role == Role::isExpanded) {
            return categoryId == m_expandedCategoryID;
        }
        return {};
    case RowKind::item:
        if (role == Role::categoryId) {
            return categoryId;
        }
        return itemRoleData(category, row.item, role);
    case RowKind::listToggle:
        if (role == Role::categoryId) {
            return categoryId;
        }
        if (role == Role::toggleText) {
            const auto found = m_showAllItems.find(categoryId);
            if (found != m_showAllItems.end() && found->second) {
                return QStringLiteral("Show fewer");
            }
            return QStringLiteral("Show %1 more").arg(category.items.size() - kFirstItems);
        }
        return {};
    case RowKind::categoryEnd:
        return role == Role::categoryId ? QVariant(categoryId) : QVariant();
    case RowKind::hero:
    case RowKind::notice:
    case RowKind::heading:
    case RowKind::line:
    case RowKind::disclosure:
    case RowKind::invitation:
        return {};
    }
    return {};
}

QVariant ResultsListModel::itemRoleData(const CategorySummary &category, std::size_t itemIndex, Role role) const
{
    const ExplanationItem &item = category.items[itemIndex];
    const Classification &classification = item.classification;
    const std::optional<ReviewGuidance> &guidance = classification.guidance;
    const bool isSimulatorDevice = guidance && guidance->kind == ReviewKind::simulatorDevice;
    switch (role) {
    case Role::itemId:
        return QString::fromStdString(item.id);
    case Role::title:
        return fromBytes(item.title());
    case Role::subtitle:
        if (classification.displayName.view() != item.title()) {
            return fromBytes(classification.displayName);
        }
        if (isSimulatorDevice) {
            return QStringLiteral("Saved test data");
        }
        return fromView(title(classification.risk));
    case Role::symbolName:
        return fromView(riskSymbol(classification.risk));
    case Role::bytesText:
    case Role::measuredText:
        return bytes(item.measuredBytes);
    case Role::isExpanded:
        return QString::fromStdString(item.id) == m_expandedItemID;
    case Role::isFirstItem:
        return itemIndex == 0;
    case Role::hasGuidance:
        return guidance.has_value();
    case Role::summaryText:
        return guidance ? fromView(guidance->summary) : QString();
    case Role::consequence:
        return guidance ? fromView(guidance->consequence) : QString();
    case Role::recovery:
        return guidance ? fromView(guidance->recovery) : QString();
    case Role::nextStep:
        return guidance ? fromView(guidance->nextStep) : QString();
    case Role::revealMode:
        if (classification.risk == RiskLevel::expected) {
            return QStringLiteral("keep");
        }
        return item.location ? QStringLiteral("button") : QStringLiteral("unverified");
    case Role::revealHint:
        return QStringLiteral("Selects ") + fromBytes(item.title()) + QStringLiteral(". Does not delete it.");
    case Role::fallbackTitle:
        return guidance ? fromView(guidance->fallbackTitle) : QString();
    case Role::fallbackSteps: {
        QStringList steps;
        if (guidance) {
            for (const Text &step : guidance->fallbackSteps) {
                steps << fromView(step);
            }
        }
        return steps;
    }
    case Role::showsSimulatorNote:
        return isSimulatorDevice;
    case Role::owner:
        return classification.owner ? fromBytes(*classification.owner) : QString();
    case Role::deviceName:
        return item.simulator ? fromBytes(item.simulator->name) : QString();
    case Role::runtimeText:
        return item.simulator && item.simulator->runtime
            ? QStringLiteral("Software reference: ") + fromBytes(*item.simulator->runtime)
            : QString();
    case Role::deviceNameMissing:
        return !item.simulator && isSimulatorDevice;
    case Role::reviewPath:
        return classification.reviewPath ? fromBytes(*classification.reviewPath) : QString();
    case Role::sourceUrl:
        return guidance ? webAddress(guidance->sourceURL) : QString();
    case Role::kind:
    case Role::key:
    case Role::categoryId:
    case Role::toggleText:
        return {};
    }
    return {};
}

std::vector<ResultsListModel::Row> ResultsListModel::buildRows() const
{
    std::vector<Row> rows;
    const ExplanationReport *shown = report();
    rows.push_back({RowKind::hero});
    if (shown != nullptr && shown->scan.summary.issueCount() >= 1) {
        rows.push_back({RowKind::notice});
    }
    rows.push_back({RowKind::heading});
    rows.push_back({RowKind::line});
    if (shown != nullptr) {
        for (std::size_t index = 0; index < shown->categories.size(); ++index) {
            const CategorySummary &category = shown->categories[index];
            rows.push_back({RowKind::categoryHeader, index});
            const QString id = fromView(category.id());
            if (id != m_expandedCategoryID) {
                continue;
            }
            const auto showAll = m_showAllItems.find(id);
            const std::size_t visible = showAll != m_showAllItems.end() && showAll->second
                ? category.items.size()
                : std::min(kFirstItems, category.items.size());
            for (std::size_t item = 0; item < visible; ++item) {
                rows.push_back({RowKind::item, index, item});
            }
            if (category.items.size() > kFirstItems) {
                rows.push_back({RowKind::listToggle, index});
            }
            rows.push_back({RowKind::categoryEnd, index});
        }
    }
    rows.push_back({RowKind::disclosure});
    if (!m_hideSupportInvitation) {
        rows.push_back({RowKind::invitation});
    }
    return rows;
}

QString ResultsListModel::keyOf(const Row &row) const
{
    const ExplanationReport *shown = report();
    const auto categoryId = [&] {
        return shown != nullptr && row.category < shown->categories.size()
            ? fromView(shown->categories[row.category].id())
            : QString();
    };
    switch (row.kind) {
    case RowKind::hero:
        return QStringLiteral("hero");
    case RowKind::notice:
        return QStringLiteral("notice");
    case RowKind::heading:
        return QStringLiteral("heading");
    case RowKind::line:
        return QStringLiteral("line");
    // An open category's header and an open item are other rows than their closed forms: a view
    // replaces the row instead of growing it in place, which list views lay out reliably.
    case RowKind::categoryHeader: {
        const QString id = categoryId();
        return (id == m_expandedCategoryID ? QStringLiteral("open-category:") : QStringLiteral("category:")) + id;
    }
    case RowKind::item: {
        const QString itemId = QString::fromStdString(shown->categories[row.category].items[row.item].id);
        return (itemId == m_expandedItemID ? QStringLiteral("open-item:") : QStringLiteral("item:")) + categoryId()
            + QLatin1Char('\n') + itemId;
    }
    case RowKind::listToggle:
        return QStringLiteral("toggle:") + categoryId();
    case RowKind::categoryEnd:
        return QStringLiteral("end:") + categoryId();
    case RowKind::disclosure:
        return QStringLiteral("disclosure");
    case RowKind::invitation:
        return QStringLiteral("invitation");
    }
    return {};
}

QVariantMap ResultsListModel::rowData(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= rowCount()) {
        return values;
    }
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        values.insert(QString::fromLatin1(name.value()), data(at, name.key()));
    }
    return values;
}

int ResultsListModel::rowOfKey(const QString &key) const
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (keyOf(m_rows[index]) == key) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void ResultsListModel::refresh()
{
    std::vector<Row> rows = buildRows();
    std::vector<QString> oldKeys;
    std::vector<QString> newKeys;
    oldKeys.reserve(m_rows.size());
    newKeys.reserve(rows.size());
    for (const Row &row : m_rows) {
        oldKeys.push_back(keyOf(row));
    }
    for (const Row &row : rows) {
        newKeys.push_back(keyOf(row));
    }
    // Rows before and after the changed stretch stay; only the stretch is removed and inserted.
    std::size_t prefix = 0;
    while (prefix < oldKeys.size() && prefix < newKeys.size() && oldKeys[prefix] == newKeys[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < oldKeys.size() - prefix && suffix < newKeys.size() - prefix
        && oldKeys[oldKeys.size() - 1 - suffix] == newKeys[newKeys.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t removed = oldKeys.size() - prefix - suffix;
    const std::size_t inserted = newKeys.size() - prefix - suffix;
    if (removed > 0) {
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(prefix + removed - 1));
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            m_rows.begin() + static_cast<std::ptrdiff_t>(prefix + removed));
        endRemoveRows();
    }
    if (inserted > 0) {
        beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(prefix + inserted - 1));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            rows.begin() + static_cast<std::ptrdiff_t>(prefix + inserted));
        endInsertRows();
    }
    m_rows = std::move(rows);
    if (!m_rows.empty()) {
        // Expansion marks and toggle texts of rows that stayed may have changed.
        emit dataChanged(
            index(0), index(static_cast<int>(m_rows.size()) - 1), {int(Role::isExpanded), int(Role::toggleText)});
    }
}

void ResultsListModel::setExpandedCategoryID(const QString &id)
{
    if (m_expandedCategoryID != id) {
        m_expandedCategoryID = id;
        refresh();
        emit expansionChanged();
    }
}

void ResultsListModel::setExpandedItemID(const QString &id)
{
    if (m_expandedItemID != id) {
        m_expandedItemID = id;
        refresh();
        emit expansionChanged();
    }
}

void ResultsListModel::setHideSupportInvitation(bool hide)
{
    if (m_hideSupportInvitation != hide) {
        m_hideSupportInvitation = hide;
        refresh();
        emit hideSupportInvitationChanged();
    }
}

void ResultsListModel::toggleCategory(const QString &categoryId)
{
    m_expandedItemID.clear();
    m_expandedCategoryID = m_expandedCategoryID == categoryId ? QString() : categoryId;
    refresh();
    emit expansionChanged();
}

void ResultsListModel::toggleItem(const QString &itemId)
{
    m_expandedItemID = m_expandedItemID == itemId ? QString() : itemId;
    refresh();
    emit expansionChanged();
}

void ResultsListModel::toggleShowAllItems(const QString &categoryId)
{
    bool &showAll = m_showAllItems[categoryId];
    showAll = !showAll;
    refresh();
}

QString ResultsListModel::totalText() const
{
    const ExplanationReport *shown = report();
    return bytes(shown != nullptr ? shown->scan.measuredBytes : 0);
}

bool ResultsListModel::hasCategories() const
{
    const ExplanationReport *shown = report();
    return shown != nullptr && !shown->categories.empty();
}

QString ResultsListModel::startWithText() const
{
    if (!hasCategories()) {
        return {};
    }
    return QStringLiteral("Start with ") + fromView(title(report()->categories.front().category)).toLower()
        + QLatin1Char('.');
}

QString ResultsListModel::topCategorySymbol() const
{
    return hasCategories() ? fromView(symbolName(report()->categories.front().category)) : QString();
}

QString ResultsListModel::topCategoryBytesText() const
{
    return hasCategories() ? bytes(report()->categories.front().measuredBytes) : QString();
}

QString ResultsListModel::topCategoryTitle() const
{
    return hasCategories() ? fromView(title(report()->categories.front().category)) : QString();
}

QString ResultsListModel::noticeText() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr || shown->scan.summary.issueCount() < 1) {
        return {};
    }
    return isStopped(*shown) ? QStringLiteral("The check stopped early. These are the findings collected so far.")
                             : QStringLiteral("Some storage couldn’t be checked. Sizes may be incomplete.");
}

QString ResultsListModel::disclosureTitle() const
{
    const ExplanationReport *shown = report();
    return shown != nullptr && shown->scan.summary.issueCount() > 0 ? QStringLiteral("Some storage couldn’t be checked")
                                                                    : QStringLiteral("About these results");
}

QString ResultsListModel::disclosureSymbol() const
{
    const ExplanationReport *shown = report();
    return shown != nullptr && shown->scan.summary.issueCount() > 0 ? QStringLiteral("eye.slash")
                                                                    : QStringLiteral("info.circle");
}

QString ResultsListModel::partialText() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr || shown->scan.summary.issueCount() < 1) {
        return {};
    }
    return isStopped(*shown)
        ? QStringLiteral("These are partial findings from the locations reached before you stopped the check. You "
                         "can run it again to check everything.")
        : QStringLiteral("Some sizes may be incomplete. You can keep these results and check again after changing "
                         "access.");
}

QVariantList ResultsListModel::issueRows() const
{
    QVariantList rows;
    const ExplanationReport *shown = report();
    if (shown == nullptr || shown->scan.summary.issueCount() < 1) {
        return rows;
    }
    std::vector<std::pair<std::string_view, ScanIssueKind>> kinds;
    for (const auto &[kind, count] : shown->scan.summary.issueCounts) {
        kinds.emplace_back(toRawValue(kind), kind);
    }
    std::sort(kinds.begin(), kinds.end());
    for (const auto &[raw, kind] : kinds) {
        rows << QVariantMap{{QStringLiteral("label"), issueKindLabel(kind)},
            {QStringLiteral("count"),
                QLocale().toString(static_cast<qlonglong>(shown->scan.summary.issueCounts.at(kind)))}};
    }
    return rows;
}

QString ResultsListModel::freeSpaceText() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr || !shown->scan.volume) {
        return {};
    }
    return bytes(shown->scan.volume->freeBytes());
}

QString ResultsListModel::issueKindLabel(ScanIssueKind kind)
{
    switch (kind) {
    case ScanIssueKind::unavailableRoot:
        return QStringLiteral("Location unavailable");
    case ScanIssueKind::permissionDenied:
        return QStringLiteral("Access not allowed");
    case ScanIssueKind::transientFileChange:
        return QStringLiteral("Items changed during checking");
    case ScanIssueKind::volumeBoundarySkipped:
        return QStringLiteral("Other disks not included");
    case ScanIssueKind::metadataUnavailable:
        return QStringLiteral("Details unavailable");
    case ScanIssueKind::cancelled:
        return QStringLiteral("Check stopped early");
    }
    return {};
}

} // namespace lumidor
