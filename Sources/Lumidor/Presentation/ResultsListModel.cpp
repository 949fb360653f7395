// The results list's rows: which rows exist for the shown report and the open category and
// item, their keys, and how a change of either reaches the views. What each row says is in
// ResultsListModelTexts.cpp.
#include "ResultsListModel.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "PresentationSupport.h"
#include "QtText.h"

namespace lumidor
{

using namespace orvik;

// No app model is set yet, so these rows are built without a report. They are assigned without
// reset signals because no view can be attached during construction.
ResultsListModel::ResultsListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_rows = buildRows();
}

// Setting the same model again does nothing. Otherwise the rows are rebuilt before any signal goes
// out, so a listener that reads the list in response already finds the new model's rows.
void ResultsListModel::setAppModel(AppModel *model)
{
    if (m_appModel == model) {
        return;
    }
    // Drops every connection from the old model to this object; otherwise its later reports would
    // still reset this list. The QPointer is null if the old model has been destroyed, and then
    // there is nothing to disconnect.
    if (m_appModel) {
        disconnect(m_appModel, nullptr, this, nullptr);
    }
    m_appModel = model;
    if (m_appModel) {
        // A new report forgets which categories listed all their items, but leaves the open
        // category and item ids alone, so matching ids open again. expansionChanged is emitted too
        // because expandedCategoryFilterable depends on the report and has that as its notify
        // signal.
        connect(m_appModel, &AppModel::reportChanged, this, [this] {
            m_showAllItems.clear();
            rebuildForReport();
            emit reportChanged();
            emit expansionChanged();
        });
    }
    rebuildForReport();
    emit appModelChanged();
    emit reportChanged();
}

// The order matters: the filter goes first because m_filteredItems holds positions in the previous
// report's items, and buildRows would otherwise use them on the new one. All of it happens between
// the begin and end calls, so views drop their old rows and read the list afresh.
void ResultsListModel::rebuildForReport()
{
    beginResetModel();
    clearFilter();
    buildIndex();
    m_rows = buildRows();
    endResetModel();
}

// Counts all items, small ones included: five items get no filter field, six do.
bool ResultsListModel::isFilterable(const CategorySummary &category)
{
    return category.items.size() > kFirstItems;
}

// Null without an app model or without a report. The pointer leads into what the app model holds
// and is no copy, so methods ask for it again each time instead of storing it.
const ExplanationReport *ResultsListModel::report() const
{
    if (!m_appModel || !m_appModel->report()) {
        return nullptr;
    }
    return &*m_appModel->report();
}

QString ResultsListModel::idOf(const CategorySummary &category)
{
    return qText(category.id());
}

// A flat list has rows only under the invalid root index; Qt expects 0 for any real parent.
int ResultsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// rowData walks this table as well, so a role missing here is missing both for the views' bindings
// and from that map.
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
        {int(Role::reclaimText), "reclaimText"},
        {int(Role::reclaimReasons), "reclaimReasons"},
        {int(Role::rangeText), "rangeText"},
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
        {int(Role::command), "command"},
        {int(Role::itemPath), "itemPath"},
        {int(Role::riskText), "riskText"},
        {int(Role::locationText), "locationText"},
    };
}

// Builds the rows from the report, the expansion state and the filter without touching m_rows,
// which lets refresh compare old and new. While a filter text is set, m_filteredItems must already
// be up to date.
std::vector<ResultsListModel::Row> ResultsListModel::buildRows() const
{
    std::vector<Row> rows;
    const ExplanationReport *shown = report();
    rows.push_back({RowKind::hero});
    if (shown != nullptr && shown->scan.summary.issueCount() >= 1) {
        rows.push_back({RowKind::notice});
    }
    if (shown != nullptr && shown->profile == Profile::linuxOS && !shown->volumeAccounts.empty()) {
        rows.push_back({RowKind::thisDisk});
    }
    const bool empty = isEmptyResult();
    if (!empty) {
        rows.push_back({RowKind::heading});
        rows.push_back({RowKind::line});
    }
    if (shown != nullptr && !empty) {
        for (std::size_t index = 0; index < shown->categories.size(); ++index) {
            const CategorySummary &category = shown->categories[index];
            rows.push_back({RowKind::categoryHeader, index});
            const QString id = idOf(category);
            // Only the open category contributes more than its header.
            if (id != m_expandedCategoryID) {
                continue;
            }
            if (isFilterable(category)) {
                rows.push_back({RowKind::filter, index});
            }
            const std::vector<std::size_t> items = shownItems(index);
            const auto showAll = m_showAllItems.find(id);
            const bool open = showAll != m_showAllItems.end() && showAll->second;
            // Worked out even when the full list is shown, because the toggle row below depends on
            // it.
            const std::vector<std::size_t> closed = closedItems(category, items);
            const std::vector<std::size_t> &visible = open ? items : closed;
            for (std::size_t position = 0; position < visible.size(); ++position) {
                // The row stores the item's index in the category, not its position among the
                // visible rows; the two differ as soon as a filter or the size limit skips an
                // item.
                rows.push_back({RowKind::item, index, visible[position], position == 0});
            }
            // Only for a filter that lets nothing through; a category that has no items of its own
            // gets no such line.
            if (items.empty() && !m_filterText.isEmpty()) {
                rows.push_back({RowKind::noMatches, index});
            }
            // Compares with the closed list even while the full one is open, so the toggle stays
            // available for closing it again. Four items with one small one give a closed list of
            // three and therefore a toggle; if the filter leaves only three large ones, the toggle
            // goes away.
            if (items.size() > closed.size()) {
                rows.push_back({RowKind::listToggle, index});
            }
            rows.push_back({RowKind::categoryEnd, index});
        }
    }
    rows.push_back({RowKind::disclosure});
    if (!m_hideSupportInvitation && !empty) {
        rows.push_back({RowKind::invitation});
    }
    return rows;
}

// Keeps the order of `items` and returns indices into the category. Small items are skipped
// without using up one of the places: with items 0 to 3 of which only 2 is small, the result is 0,
// 1, 3. If all are small the result is empty and the list shows just its toggle.
std::vector<std::size_t> ResultsListModel::closedItems(
    const CategorySummary &category, const std::vector<std::size_t> &items)
{
    std::vector<std::size_t> closed;
    for (const std::size_t item : items) {
        if (closed.size() == kFirstItems) {
            break;
        }
        if (category.items[item].measuredBytes >= kSmallItemBytes) {
            closed.push_back(item);
        }
    }
    return closed;
}

// With a filter the argument is not looked at, since m_filteredItems belongs to the open category;
// call this for that category only. It also needs a report, which buildRows has checked before the
// call.
std::vector<std::size_t> ResultsListModel::shownItems(std::size_t category) const
{
    if (!m_filterText.isEmpty()) {
        return m_filteredItems;
    }
    std::vector<std::size_t> all(report()->categories[category].items.size());
    for (std::size_t index = 0; index < all.size(); ++index) {
        all[index] = index;
    }
    return all;
}

// Takes the first that exists: the review path, the location, the first technical path. Without
// any of them the text is empty.
QString ResultsListModel::locationOf(const ExplanationItem &item)
{
    if (item.classification.reviewPath) {
        return QString::fromStdString(visibleText(*item.classification.reviewPath));
    }
    if (item.location) {
        return QString::fromStdString(visibleText(item.location->path));
    }
    return item.technicalPaths.empty() ? QString() : QString::fromStdString(visibleText(item.technicalPaths.front()));
}

// Keeps m_index parallel to the report's categories, and both vectors of an entry parallel to that
// category's items, so one index fits all of them. Without a report the index ends up empty.
void ResultsListModel::buildIndex()
{
    m_index.clear();
    const ExplanationReport *shown = report();
    if (shown == nullptr) {
        return;
    }
    m_index.reserve(shown->categories.size());
    for (const CategorySummary &category : shown->categories) {
        CategoryIndex index;
        index.foldedText.reserve(category.items.size());
        // Counted per category, so the same title in two categories is no repeat. A second pass is
        // needed because a repeat is known only once all titles are counted: "Cache", "Logs",
        // "Cache" gives true, false, true.
        std::unordered_map<std::string_view, std::size_t> titles;
        for (const ExplanationItem &item : category.items) {
            ++titles[item.title()];
            // Folded here once so that typing in the filter only searches. The line break between
            // name and location keeps a search text from matching across the end of one and the
            // start of the other.
            index.foldedText.push_back(
                (QString::fromStdString(visibleText(item.title())) + QLatin1Char('\n') + locationOf(item))
                    .toCaseFolded());
        }
        index.titleRepeats.reserve(category.items.size());
        for (const ExplanationItem &item : category.items) {
            index.titleRepeats.push_back(titles[item.title()] > 1);
        }
        m_index.push_back(std::move(index));
    }
}

// Leaves m_filteredItems empty when there is no report, no filter text or no open category in the
// report. It changes no rows; the caller refreshes afterwards.
void ResultsListModel::applyFilter()
{
    m_filteredItems.clear();
    const ExplanationReport *shown = report();
    if (shown == nullptr || m_filterText.isEmpty()) {
        return;
    }
    // Folded the same way as the index, which is what makes the comparison ignore case.
    const QString needle = m_filterText.toCaseFolded();
    for (std::size_t category = 0; category < shown->categories.size() && category < m_index.size(); ++category) {
        if (idOf(shown->categories[category]) != m_expandedCategoryID) {
            continue;
        }
        const std::vector<QString> &folded = m_index[category].foldedText;
        for (std::size_t item = 0; item < folded.size(); ++item) {
            if (folded[item].contains(needle)) {
                m_filteredItems.push_back(item);
            }
        }
    }
}

// Drops the text and its matches together and signals only if there was a text. The rows still
// show the old matches until the caller rebuilds them.
void ResultsListModel::clearFilter()
{
    if (!m_filterText.isEmpty()) {
        m_filterText.clear();
        m_filteredItems.clear();
        emit filterTextChanged();
    }
}

// The identity of a row, by which refresh tells rows that stay from rows that change. It is
// derived from the current report and the current open ids, not from the state at the time the row
// was built, so a row must come from the report now shown.
QString ResultsListModel::keyOf(const Row &row) const
{
    const ExplanationReport *shown = report();
    const auto categoryId = [&] {
        return shown != nullptr && row.category < shown->categories.size() ? idOf(shown->categories[row.category])
                                                                           : QString();
    };
    switch (row.kind) {
    case RowKind::hero:
        return QStringLiteral("hero");
    case RowKind::notice:
        return QStringLiteral("notice");
    case RowKind::thisDisk:
        return QStringLiteral("this-disk");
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
        // The category id is part of the key, so an item id that occurs in two categories still
        // gives two keys.
        const QString itemId = QString::fromStdString(shown->categories[row.category].items[row.item].id);
        return (itemId == m_expandedItemID ? QStringLiteral("open-item:") : QStringLiteral("item:")) + categoryId()
            + QLatin1Char('\n') + itemId;
    }
    case RowKind::filter:
        return QStringLiteral("filter:") + categoryId();
    case RowKind::noMatches:
        return QStringLiteral("no-matches:") + categoryId();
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

// A row outside the list gives an empty map.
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

// Open and closed forms have different keys: after a category opens, its former "category:" key
// gives -1 and only the "open-category:" one is found. Keys are built anew for each row on the
// way, so the cost grows with the length of the list.
int ResultsListModel::rowOfKey(const QString &key) const
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (keyOf(m_rows[index]) == key) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

QString ResultsListModel::keyOfRow(int row) const
{
    return row >= 0 && row < rowCount() ? keyOf(m_rows[static_cast<std::size_t>(row)]) : QString();
}

// For changes within the same report; a new report goes through rebuildForReport. Opening category
// A with three large items turns hero, heading, line, A, B, disclosure into the same list with
// three items and an end after A: prefix 4, suffix 2, nothing removed, four rows inserted. Views
// thus keep the rows around the change.
void ResultsListModel::refresh()
{
    std::vector<Row> rows = buildRows();
    std::vector<QString> oldKeys;
    std::vector<QString> newKeys;
    oldKeys.reserve(m_rows.size());
    newKeys.reserve(rows.size());
    // The caller has already changed the expansion state, so both lists of keys are made with the
    // new one. A header or item that has just opened or closed therefore has equal keys in both
    // and stays; the dataChanged at the end delivers its new mark.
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
    // The suffix may only use what the prefix left over. For two equal lists of two rows the
    // prefix is 2, and counting them again from the end would make the unsigned subtraction below
    // wrap.
    while (suffix < oldKeys.size() - prefix && suffix < newKeys.size() - prefix
        && oldKeys[oldKeys.size() - 1 - suffix] == newKeys[newKeys.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t removed = oldKeys.size() - prefix - suffix;
    const std::size_t inserted = newKeys.size() - prefix - suffix;
    if (removed > 0) {
        // Qt takes the last row inclusively, hence the -1, and an empty range has to be skipped.
        // m_rows must change between the begin and end calls.
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(prefix + removed - 1));
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            m_rows.begin() + static_cast<std::ptrdiff_t>(prefix + removed));
        endRemoveRows();
    }
    if (inserted > 0) {
        // After the removal both lists agree up to `prefix`, so the new stretch has the same
        // position in each.
        beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(prefix + inserted - 1));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            rows.begin() + static_cast<std::ptrdiff_t>(prefix),
            rows.begin() + static_cast<std::ptrdiff_t>(prefix + inserted));
        endInsertRows();
    }
    // The keys match by now, but rows that stayed may carry old details: when the filter removes
    // the first item, the next one takes over isFirstItem. The number of rows is the same, so this
    // needs only dataChanged.
    m_rows = std::move(rows);
    if (!m_rows.empty()) {
        // Expansion marks and toggle texts of rows that stayed may have changed.
        emit dataChanged(index(0),
            index(static_cast<int>(m_rows.size()) - 1),
            {int(Role::isExpanded), int(Role::toggleText), int(Role::isFirstItem), int(Role::summaryText)});
    }
}

// Unlike toggleCategory this leaves the open item's id as it is. The filter is cleared before the
// refresh because its matches are positions in the previously open category.
void ResultsListModel::setExpandedCategoryID(const QString &id)
{
    if (m_expandedCategoryID != id) {
        m_expandedCategoryID = id;
        clearFilter();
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

void ResultsListModel::setFilterText(const QString &text)
{
    if (m_filterText == text) {
        return;
    }
    m_filterText = text;
    // Must come before refresh, which builds the item rows from m_filteredItems.
    applyFilter();
    refresh();
    emit filterTextChanged();
}

// False when no category is open, and also when the open id does not occur in this report.
bool ResultsListModel::expandedCategoryFilterable() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr) {
        return false;
    }
    return std::any_of(shown->categories.begin(), shown->categories.end(), [this](const CategorySummary &category) {
        return idOf(category) == m_expandedCategoryID && isFilterable(category);
    });
}

// Item, category and filter change together before a single refresh, so views never see a state in
// between. Passing the id of the open category closes it, leaving no category open.
void ResultsListModel::toggleCategory(const QString &categoryId)
{
    m_expandedItemID.clear();
    m_expandedCategoryID = m_expandedCategoryID == categoryId ? QString() : categoryId;
    clearFilter();
    refresh();
    emit expansionChanged();
}

// Does not check that the id exists or which category it is in; an unknown id is simply kept and
// marks no row as open.
void ResultsListModel::toggleItem(const QString &itemId)
{
    m_expandedItemID = m_expandedItemID == itemId ? QString() : itemId;
    refresh();
    emit expansionChanged();
}

void ResultsListModel::toggleShowAllItems(const QString &categoryId)
{
    // An id not seen before is inserted as false, so the first call switches to the full list. The
    // choice outlasts closing the category and is forgotten with the next report.
    bool &showAll = m_showAllItems[categoryId];
    showAll = !showAll;
    refresh();
}

} // namespace lumidor
