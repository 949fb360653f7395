// What the results list says: each row's texts by role, the headline card, the completeness
// notice and the visibility disclosure. Which rows exist is in ResultsListModel.cpp.
#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"
#include "QtText.h"
#include "ReclaimableText.h"
#include "ResultsListModel.h"

namespace lumidor
{

using namespace orvik;

namespace
{

// Names and paths that come from the file system may hold bytes that are not UTF-8, line breaks
// and other control characters: shown as the text report shows them.
QString fromBytes(std::string_view text)
{
    return QString::fromStdString(visibleText(text));
}

// A command for the user to copy and run: exactly as it is, only made valid UTF-8.
QString commandFromBytes(std::string_view text)
{
    return QString::fromStdString(displayText(text));
}

// Wraps byteText so that the item rows, the headline figures and the disk figures all word a size
// alike.
QString bytes(std::int64_t count)
{
    return QString::fromStdString(byteText(count));
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// RiskLevel grows. The return after it covers a value outside the enumerators and gives the same
// symbol as unknown.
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

// The path that names the item in full: where it was verified, else where to review it.
QString fullPath(const ExplanationItem &item)
{
    if (item.location) {
        return fromBytes(item.location->path);
    }
    // Empty when the item has neither path. copyPath relies on that to leave the clipboard alone.
    return item.classification.reviewPath ? fromBytes(*item.classification.reviewPath) : QString();
}

bool isStopped(const ExplanationReport &report)
{
    // A stop is read from the issue counts. The lookup uses find because the map is const and a
    // kind that was never counted must read as not stopped, as must a stored count of zero.
    const auto &counts = report.scan.summary.issueCounts;
    const auto cancelled = counts.find(ScanIssueKind::cancelled);
    return cancelled != counts.end() && cancelled->second > 0;
}

// Whether `root` is an optional root the check looked for and did not find.
bool wasAbsent(const ScanSummary &summary, const ScanRoot &root)
{
    // emptyText and checkedLocations both ask this, so the sentence and the list agree on which
    // roots were there.
    return std::ranges::find(summary.absentRoots, root.path) != summary.absentRoots.end();
}

// A guide address is shown only when it is a web address a browser can open.
QString webAddress(const std::optional<Text> &source)
{
    if (!source) {
        return {};
    }
    // Strict mode makes malformed text an invalid QUrl, where the default mode would try to repair
    // it. The host test is still needed: "https:guide" parses as a valid URL but has no host. QUrl
    // lowercases the scheme, so "HTTPS" passes the comparison too.
    const QUrl url(qText(*source), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        return {};
    }
    // Fully encoded, so spaces and non-ASCII characters come out in their escaped form.
    return url.toString(QUrl::FullyEncoded);
}

// The item of `report` with this id; null when there is none.
const ExplanationItem *itemWithId(const ExplanationReport *report, const QString &itemId)
{
    if (report == nullptr) {
        return nullptr;
    }
    // The search goes through the categories in order and the first match wins. The pointer leads
    // into the report itself, so it may be used only while that report is alive and unchanged; the
    // copy methods use it at once and don't keep it.
    const std::string id = itemId.toStdString();
    for (const CategorySummary &category : report->categories) {
        for (const ExplanationItem &item : category.items) {
            if (item.id == id) {
                return &item;
            }
        }
    }
    return nullptr;
}

// Puts `text` on the clipboard as plain text.
void putOnClipboard(const QString &text)
{
    // The clipboard takes ownership of the mime data in setMimeData, so it must not be deleted
    // here.
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The reasons why less than the item's size may come back, each {text, command}, first word
// capitalised as a sentence of its own; none where all of it would come back.
QVariantList reclaimReasonRows(const ExplanationItem &item)
{
    QVariantList rows;
    const ReclaimableRange range = item.reclaimableRange();
    // An item of 500 bytes with at least 500 reclaimable gives no rows; with at least 200 it gives
    // one row per reason. An item of zero bytes never gives rows, unless its lower bound is
    // negative.
    if (range.atLeastBytes >= item.measuredBytes) {
        return rows;
    }
    // No reason is skipped and the order is kept, because copyReclaimCommand builds this list
    // again and uses the row number as its index.
    for (const ReclaimReason &reason : range.reasons) {
        QString text = QString::fromStdString(reason.text);
        // Indexing an empty QString is out of range, hence the test. Only the first UTF-16 unit is
        // raised; the rest of the text stays as it is.
        if (!text.isEmpty()) {
            text[0] = text[0].toUpper();
        }
        // A reason without a command still gets a row, with an empty command string, which
        // copyReclaimCommand takes as nothing to copy.
        rows.append(QVariantMap{
            {QStringLiteral("text"), text},
            {QStringLiteral("command"), reason.command ? commandFromBytes(*reason.command) : QString()},
        });
    }
    return rows;
}

} // namespace

// Answers in stages: kind and key need only the row, everything else needs the report and the
// row's category. After that each row kind answers the roles it has and returns an invalid
// QVariant for the others. Items pass on to itemRoleData.
QVariant ResultsListModel::data(const QModelIndex &index, int roleValue) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_rows.size()) {
        return {};
    }
    const Row &row = m_rows[static_cast<std::size_t>(index.row())];
    // Views may also ask for Qt's own roles. A number that matches no Role enumerator falls
    // through the comparisons below and ends in an empty value.
    const auto role = static_cast<Role>(roleValue);
    // Kind and key are answered before the report is looked at, so rows that belong to no
    // category, such as the notice, can still be told apart.
    if (role == Role::kind) {
        return QVariant::fromValue(row.kind);
    }
    if (role == Role::key) {
        return keyOf(row);
    }
    const ExplanationReport *shown = report();
    // The row refers to its category by position, so the position is checked against the report
    // before it is used as an index.
    if (shown == nullptr || row.category >= shown->categories.size()) {
        return {};
    }
    const CategorySummary &category = shown->categories[row.category];
    const QString categoryId = idOf(category);
    switch (row.kind) {
    case RowKind::categoryHeader:
        if (role == Role::categoryId) {
            return categoryId;
        }
        if (role == Role::title) {
            return qText(title(category.category, shown->profile));
        }
        if (role == Role::summaryText) {
            return qText(summary(category.category, shown->profile));
        }
        if (role == Role::symbolName) {
            return qText(symbolName(category.category));
        }
        if (role == Role::bytesText) {
            return bytes(category.measuredBytes);
        }
        if (role == Role::rangeText) {
            return QString::fromStdString(reclaimableSpanText(category.reclaimableRange(), category.measuredBytes));
        }
        if (role == Role::isExpanded) {
            // Expansion is remembered by category id rather than by row number, so it doesn't
            // depend on where the header stands in the list.
            return categoryId == m_expandedCategoryID;
        }
        return {};
    case RowKind::item:
        if (role == Role::categoryId) {
            return categoryId;
        }
        // If m_index has no entry for this category, a null pointer is passed and itemRoleData
        // then gives no location text.
        return itemRoleData(category, row, row.category < m_index.size() ? &m_index[row.category] : nullptr, role);
    case RowKind::filter:
        return role == Role::categoryId ? QVariant(categoryId) : QVariant();
    case RowKind::noMatches:
        if (role == Role::categoryId) {
            return categoryId;
        }
        if (role == Role::summaryText) {
            return QStringLiteral("No item’s name or location contains “%1”.").arg(m_filterText);
        }
        return {};
    case RowKind::listToggle:
        if (role == Role::categoryId) {
            return categoryId;
        }
        if (role == Role::toggleText) {
            // A category without an entry in m_showAllItems counts as closed, the same as one
            // stored as false.
            const auto found = m_showAllItems.find(categoryId);
            if (found != m_showAllItems.end() && found->second) {
                return QStringLiteral("Show fewer");
            }
            const std::vector<std::size_t> items = shownItems(row.category);
            // If shownItems gives 12 items and closedItems keeps 5 of them, the label is "Show 7
            // more". The subtraction is unsigned, so closedItems must never return more items than
            // it was given.
            return QStringLiteral("Show %1 more").arg(items.size() - closedItems(category, items).size());
        }
        return {};
    case RowKind::categoryEnd:
        return role == Role::categoryId ? QVariant(categoryId) : QVariant();
    // These kinds have no texts by role: beyond kind and key, answered above, they return nothing.
    case RowKind::hero:
    case RowKind::notice:
    case RowKind::thisDisk:
    case RowKind::heading:
    case RowKind::line:
    case RowKind::disclosure:
    case RowKind::invitation:
        return {};
    }
    return {};
}

// Answers one role for one item. The caller must have checked row.category, and row.item must lie
// inside category.items, since it is used as an index unchecked. categoryIndex may be null.
QVariant ResultsListModel::itemRoleData(
    const CategorySummary &category, const Row &row, const CategoryIndex *categoryIndex, Role role) const
{
    const ExplanationItem &item = category.items[row.item];
    const Classification &classification = item.classification;
    const SharedValue<ReviewGuidance> &guidance = classification.guidance;
    // Guidance is optional, so an item without it is never treated as a simulator device here,
    // even if it carries simulator details.
    const bool isSimulatorDevice = guidance && guidance->kind == ReviewKind::simulatorDevice;
    switch (role) {
    case Role::itemId:
        return QString::fromStdString(item.id);
    case Role::title:
        return fromBytes(item.title());
    case Role::subtitle:
        // The display name is used only where it adds something to the title. With title "Cache A"
        // and display name "App cache" the subtitle is "App cache"; if both are the same, a
        // simulator device gets the fixed wording and any other item gets the title of its risk
        // level.
        if (classification.displayName.view() != item.title()) {
            return fromBytes(classification.displayName);
        }
        if (isSimulatorDevice) {
            return QStringLiteral("Saved test data");
        }
        return qText(title(classification.risk));
    case Role::symbolName:
        return qText(riskSymbol(classification.risk));
    case Role::bytesText:
    case Role::measuredText:
        return bytes(item.measuredBytes);
    case Role::isExpanded:
        // Compared by id, as for categories, so the open item is found wherever its row stands.
        return QString::fromStdString(item.id) == m_expandedItemID;
    case Role::isFirstItem:
        return row.isFirstItem;
    case Role::locationText:
        // The location is given only for items whose title is marked as repeated, where the title
        // alone would not tell them apart. The size test guards against an index with fewer
        // entries than the category has items.
        return categoryIndex != nullptr && row.item < categoryIndex->titleRepeats.size()
                && categoryIndex->titleRepeats[row.item]
            ? locationOf(item)
            : QString();
    case Role::hasGuidance:
        // The guidance roles below return an empty string when there is no guidance; this role
        // lets a view tell that from guidance whose text is empty.
        return guidance.has_value();
    case Role::summaryText:
        return guidance ? qText(guidance->summary) : QString();
    case Role::consequence:
        return guidance ? qText(guidance->consequence) : QString();
    case Role::recovery:
        return guidance ? qText(guidance->recovery) : QString();
    case Role::nextStep:
        return guidance ? qText(guidance->nextStep) : QString();
    case Role::revealMode:
        // The risk is tested before the location: an expected item gives "keep" even when its
        // location was verified. For the other levels, a verified location gives "button" and a
        // missing one "unverified".
        if (classification.risk == RiskLevel::expected) {
            return QStringLiteral("keep");
        }
        return item.location ? QStringLiteral("button") : QStringLiteral("unverified");
    case Role::revealHint:
        return QStringLiteral("Selects ") + fromBytes(item.title()) + QStringLiteral(". Does not delete it.");
    case Role::fallbackTitle:
        return guidance ? qText(guidance->fallbackTitle) : QString();
    case Role::fallbackSteps: {
        // An item without guidance returns an empty list, not an invalid value, so a view can
        // always loop over it.
        QStringList steps;
        if (guidance) {
            for (const Text &step : guidance->fallbackSteps) {
                steps << qText(step);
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
        // True only when the guidance says simulator device but the item has no simulator details.
        // An ordinary item without them gives false.
        return !item.simulator && isSimulatorDevice;
    case Role::reviewPath:
        return classification.reviewPath ? fromBytes(*classification.reviewPath) : QString();
    case Role::sourceUrl:
        // An address that webAddress rejects looks the same to the view as one that was never
        // given: an empty string.
        return guidance ? webAddress(guidance->sourceURL) : QString();
    case Role::command:
        return guidance && guidance->command ? qText(*guidance->command) : QString();
    case Role::itemPath:
        // Built by the same helper as in copyPath, so the path shown is the path copied.
        return fullPath(item);
    case Role::riskText:
        return qText(title(classification.risk));
    case Role::reclaimText:
        return QString::fromStdString(reclaimableText(item.reclaimableRange(), item.measuredBytes));
    case Role::reclaimReasons:
        // The view's position in this list is what copyReclaimCommand expects as its index.
        return reclaimReasonRows(item);
    case Role::kind:
    case Role::key:
    case Role::categoryId:
    case Role::toggleText:
    case Role::rangeText:
        // data() answers kind, key and categoryId before it calls this method; the other two
        // belong to the toggle and header rows. They are listed so that the switch stays complete
        // without a default.
        return {};
    }
    return {};
}

QString ResultsListModel::totalText() const
{
    const ExplanationReport *shown = report();
    // Without a report this is the text for zero bytes, not an empty string.
    return bytes(shown != nullptr ? shown->scan.measuredBytes : 0);
}

bool ResultsListModel::hasCategories() const
{
    const ExplanationReport *shown = report();
    // Counts categories, not items: a report whose categories are all empty still gives true here,
    // and isEmptyResult gives true as well.
    return shown != nullptr && !shown->categories.empty();
}

QString ResultsListModel::startWithText() const
{
    // Keeps front() below from being called on an empty list and the report from being
    // dereferenced when it is null. The topCategory methods use the same test for the same reason.
    if (!hasCategories()) {
        return {};
    }
    const ExplanationReport &shown = *report();
    // The first category in the report is taken as the one to start with, so the report's order
    // decides. The whole title is lowercased to sit inside the sentence: "Old Files" becomes
    // "Start with old files."
    return QStringLiteral("Start with ") + qText(title(shown.categories.front().category, shown.profile)).toLower()
        + QLatin1Char('.');
}

QString ResultsListModel::topCategorySymbol() const
{
    // Symbol, size and title of the top category all read front(), the one startWithText names, so
    // the four stay in step.
    return hasCategories() ? qText(symbolName(report()->categories.front().category)) : QString();
}

QString ResultsListModel::topCategoryBytesText() const
{
    return hasCategories() ? bytes(report()->categories.front().measuredBytes) : QString();
}

QString ResultsListModel::topCategoryTitle() const
{
    return hasCategories() ? qText(title(report()->categories.front().category, report()->profile)) : QString();
}

bool ResultsListModel::isEmptyResult() const
{
    const ExplanationReport *shown = report();
    // No report means false, as there is no result yet to call empty. A report with no categories
    // gives true, because all_of over an empty range is true.
    return shown != nullptr
        && std::all_of(shown->categories.begin(), shown->categories.end(), [](const auto &category) {
               return category.items.empty();
           });
}

QString ResultsListModel::emptyText() const
{
    if (!isEmptyResult()) {
        return {};
    }
    const ExplanationReport &shown = *report();
    // A stop is itself among the issue counts, so it is asked about first; otherwise the sentence
    // about unreadable locations could take its place.
    if (isStopped(shown)) {
        return QStringLiteral("The check stopped before it found anything.");
    }
    if (shown.scan.summary.issueCount() > 0) {
        return QStringLiteral("Nothing was found: the checked locations are empty or could not be read.");
    }
    const ScanSummary &summary = shown.scan.summary;
    // all_of is true for an empty range, so without the first test a report that lists no roots
    // would claim that none of the locations exist.
    if (!summary.roots.empty() && std::ranges::all_of(summary.roots, [&](const ScanRoot &root) {
            return wasAbsent(summary, root);
        })) {
        return QStringLiteral("Nothing was found: none of the locations the app checks exist here.");
    }
    return QStringLiteral("Nothing was found: none of the checked locations hold anything.");
}

QVariantList ResultsListModel::checkedLocations() const
{
    QVariantList rows;
    // Filled only for an empty result. The test also ensures that report() is not null below.
    if (!isEmptyResult()) {
        return rows;
    }
    // Optional locations this computer does not have were not checked: they are left out.
    const ScanSummary &summary = report()->scan.summary;
    for (const ScanRoot &root : summary.roots) {
        if (wasAbsent(summary, root)) {
            continue;
        }
        // The home folder is shortened on the raw path first, and the result is then made fit to
        // show.
        rows << QVariantMap{{QStringLiteral("name"), fromBytes(root.displayName)},
            {QStringLiteral("path"), fromBytes(abbreviateHome(root.path, m_appModel->homePath()))}};
    }
    return rows;
}

QString ResultsListModel::noticeText() const
{
    const ExplanationReport *shown = report();
    // With no report or no issues the text is empty. A stopped check gets its own sentence, even
    // when other issues were counted too.
    if (shown == nullptr || shown->scan.summary.issueCount() < 1) {
        return {};
    }
    return isStopped(*shown) ? QStringLiteral("The check stopped early. These are the findings collected so far.")
                             : QStringLiteral("Some storage couldn’t be checked. Sizes may be incomplete.");
}

QString ResultsListModel::disclosureTitle() const
{
    const ExplanationReport *shown = report();
    // disclosureSymbol makes the same test, so title and symbol change together. A change to one
    // condition must be made in both.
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
    // The same condition as in noticeText, so this longer wording is there exactly when the notice
    // is.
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
    // Pairs of raw name and kind, sorted by name, give the rows an order that doesn't depend on
    // how the map orders its keys. The names are held as views, so toRawValue must return text
    // that outlives this vector.
    std::vector<std::pair<std::string_view, ScanIssueKind>> kinds;
    for (const auto &[kind, count] : shown->scan.summary.issueCounts) {
        kinds.emplace_back(toRawValue(kind), kind);
    }
    std::sort(kinds.begin(), kinds.end());
    for (const auto &[raw, kind] : kinds) {
        rows << QVariantMap{{QStringLiteral("label"), qText(issueKindWording(kind).windowLabel)},
            {QStringLiteral("count"),
                QLocale().toString(static_cast<qlonglong>(shown->scan.summary.issueCounts.at(kind)))}};
    }
    return rows;
}

QVariantList ResultsListModel::unreadableRows() const
{
    QVariantList rows;
    const ExplanationReport *shown = report();
    if (shown == nullptr) {
        return rows;
    }
    // One row per area, in the report's order and with none left out: copyUnreadableCommand uses
    // the row number as an index into unreadableAreas. The names and paths are made visible for
    // display, while commands keep their characters so that they still run when pasted.
    for (const UnreadableArea &area : shown->unreadableAreas) {
        rows << QVariantMap{{QStringLiteral("name"), fromBytes(area.name)},
            {QStringLiteral("path"), fromBytes(area.path)},
            {QStringLiteral("sizeCommand"), commandFromBytes(area.sizeCommand)},
            {QStringLiteral("command"), area.command ? commandFromBytes(*area.command) : QString()}};
    }
    return rows;
}

QString ResultsListModel::freeSpaceText() const
{
    const ExplanationReport *shown = report();
    // The volume is optional in a report. Without it the three disk texts are empty and
    // diskUsedShare is 0.
    if (shown == nullptr || !shown->scan.volume) {
        return {};
    }
    return bytes(shown->scan.volume->freeBytes());
}

QString ResultsListModel::diskUsedText() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr || !shown->scan.volume) {
        return {};
    }
    return bytes(shown->scan.volume->usedBytes()) + QStringLiteral(" used of ")
        + bytes(shown->scan.volume->totalBytes());
}

QString ResultsListModel::diskFreeText() const
{
    const ExplanationReport *shown = report();
    if (shown == nullptr || !shown->scan.volume) {
        return {};
    }
    return bytes(shown->scan.volume->freeBytes()) + QStringLiteral(" free");
}

double ResultsListModel::diskUsedShare() const
{
    const ExplanationReport *shown = report();
    // The test for a total of zero or less prevents a division by zero.
    if (shown == nullptr || !shown->scan.volume || shown->scan.volume->totalBytes() <= 0) {
        return 0;
    }
    // 300 used of 400 gives 0.75. Both numbers become double first, since integer division would
    // give 0. The clamp keeps the share between 0 and 1 even if the used bytes exceed the total or
    // are negative.
    return std::clamp(
        static_cast<double>(shown->scan.volume->usedBytes()) / static_cast<double>(shown->scan.volume->totalBytes()),
        0.0,
        1.0);
}

bool ResultsListModel::copyCommand(const QString &itemId) const
{
    const ExplanationItem *item = itemWithId(report(), itemId);
    // Every step to the command can be missing: the item, its guidance or the command in it. In
    // each case the clipboard is left untouched and false tells the caller so.
    if (item == nullptr || !item->classification.guidance || !item->classification.guidance->command) {
        return false;
    }
    putOnClipboard(qText(*item->classification.guidance->command));
    return true;
}

bool ResultsListModel::copyPath(const QString &itemId) const
{
    const ExplanationItem *item = itemWithId(report(), itemId);
    if (item == nullptr) {
        return false;
    }
    const QString path = fullPath(*item);
    // The item exists but has neither a verified location nor a review path, so what the clipboard
    // holds is kept rather than replaced with empty text.
    if (path.isEmpty()) {
        return false;
    }
    putOnClipboard(path);
    return true;
}

bool ResultsListModel::copyReclaimCommand(const QString &itemId, int index) const
{
    const ExplanationItem *item = itemWithId(report(), itemId);
    if (item == nullptr || index < 0) {
        return false;
    }
    // The rows are built again from the report instead of being kept from when they were shown, so
    // the index counts rows exactly as the reclaimReasons role lists them.
    const QVariantList reasons = reclaimReasonRows(*item);
    if (index >= reasons.size()) {
        return false;
    }
    const QString command = reasons[index].toMap().value(QStringLiteral("command")).toString();
    // A reason that has no command carries an empty one in its row.
    if (command.isEmpty()) {
        return false;
    }
    putOnClipboard(command);
    return true;
}

bool ResultsListModel::copyUnreadableCommand(int index, bool own) const
{
    const ExplanationReport *shown = report();
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (shown == nullptr || index < 0 || static_cast<std::size_t>(index) >= shown->unreadableAreas.size()) {
        return false;
    }
    const UnreadableArea &area = shown->unreadableAreas[static_cast<std::size_t>(index)];
    // With `own` true the area's optional command is copied, and false is returned if there is
    // none. With `own` false the size command is copied, whether or not the area has a command of
    // its own.
    if (own && !area.command) {
        return false;
    }
    putOnClipboard(commandFromBytes(own ? *area.command : area.sizeCommand));
    return true;
}

} // namespace lumidor
