#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "AppModel.h"

namespace lumidor
{

// The results screen as one flat list of rows, so that the window creates only the rows it shows,
// however many items a category holds: the headline card, the notice, the "This disk" part (the
// Linux profile's account of the disk, VolumeAccountModel), the list heading, each
// category's header, for a long category its filter field, its visible items (or the line that
// says none matches the filter), its list toggle and its end, the visibility disclosure and the
// support invitation (never on an empty result). Which category and which item are open (at most one of each) and
// whether a category lists all its items are kept here for the life of the window, and survive a
// new report: a category or item whose id is in the new report opens again.
//
// Every text is prepared here; the screens only bind to the roles and properties.
class ResultsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(lumidor::AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    Q_PROPERTY(QString expandedCategoryID READ expandedCategoryID WRITE setExpandedCategoryID NOTIFY expansionChanged)
    Q_PROPERTY(QString expandedItemID READ expandedItemID WRITE setExpandedItemID NOTIFY expansionChanged)
    Q_PROPERTY(bool hideSupportInvitation READ hideSupportInvitation WRITE setHideSupportInvitation NOTIFY
            hideSupportInvitationChanged)
    // Narrows the open category's items to those whose name or location contains it, ignoring
    // case; cleared when another category opens or a new report arrives.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // The open category has a filter field (it lists more items than a closed list shows).
    Q_PROPERTY(bool expandedCategoryFilterable READ expandedCategoryFilterable NOTIFY expansionChanged)
    // The headline card.
    Q_PROPERTY(QString totalText READ totalText NOTIFY reportChanged)
    Q_PROPERTY(bool hasCategories READ hasCategories NOTIFY reportChanged)
    Q_PROPERTY(QString startWithText READ startWithText NOTIFY reportChanged)
    Q_PROPERTY(QString topCategorySymbol READ topCategorySymbol NOTIFY reportChanged)
    Q_PROPERTY(QString topCategoryBytesText READ topCategoryBytesText NOTIFY reportChanged)
    Q_PROPERTY(QString topCategoryTitle READ topCategoryTitle NOTIFY reportChanged)
    // The completeness notice and the visibility disclosure.
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY reportChanged)
    Q_PROPERTY(QString disclosureTitle READ disclosureTitle NOTIFY reportChanged)
    Q_PROPERTY(QString disclosureSymbol READ disclosureSymbol NOTIFY reportChanged)
    Q_PROPERTY(QString partialText READ partialText NOTIFY reportChanged)
    Q_PROPERTY(QVariantList issueRows READ issueRows NOTIFY reportChanged)
    Q_PROPERTY(QString freeSpaceText READ freeSpaceText NOTIFY reportChanged)
    // The check found nothing to measure: what the headline says instead of a total of zero, and
    // the locations that were checked ({name, path} each).
    Q_PROPERTY(bool isEmptyResult READ isEmptyResult NOTIFY reportChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY reportChanged)
    Q_PROPERTY(QVariantList checkedLocations READ checkedLocations NOTIFY reportChanged)
    // How much of the disk is used and free, for the headline; empty when the volume is not known.
    Q_PROPERTY(QString diskUsedText READ diskUsedText NOTIFY reportChanged)
    Q_PROPERTY(QString diskFreeText READ diskFreeText NOTIFY reportChanged)
    Q_PROPERTY(double diskUsedShare READ diskUsedShare NOTIFY reportChanged)
    // The places the check was not allowed to read: {name, path, sizeCommand, command} each.
    Q_PROPERTY(QVariantList unreadableRows READ unreadableRows NOTIFY reportChanged)

public:
    enum class RowKind {
        hero,
        notice,
        thisDisk,
        heading,
        line,
        categoryHeader,
        filter,
        item,
        noMatches,
        listToggle,
        categoryEnd,
        disclosure,
        invitation
    };
    Q_ENUM(RowKind)

    enum class Role {
        kind = Qt::UserRole + 1,
        key,
        categoryId,
        itemId,
        title,
        subtitle,
        symbolName,
        bytesText,
        summaryText,
        isExpanded,
        isFirstItem,
        toggleText,
        hasGuidance,
        consequence,
        recovery,
        nextStep,
        revealMode,
        revealHint,
        fallbackTitle,
        fallbackSteps,
        showsSimulatorNote,
        owner,
        deviceName,
        runtimeText,
        deviceNameMissing,
        measuredText,
        reviewPath,
        sourceUrl,
        command,
        // The item's full path, for copying: its verified location, else its review path; empty
        // when it has neither.
        itemPath,
        // The item's risk badge text, which its symbol stands for.
        riskText,
        // Where the item is, shown under its title when another item of its category has the same
        // title; empty otherwise.
        locationText,
        // What removing the item would give back and why, in the text report's words ("Comes back
        // if removed: at least …, up to … (reason: …)"); empty where all of its measured size would.
        reclaimText,
        // The reasons behind reclaimText, each {text, command} (command empty where there is none):
        // the reason in plain words, and the command that shows the exact figure, shown, never run.
        reclaimReasons,
        // A category's range where it differs from its size ("comes back: 1.2–4.6 GB"); empty
        // otherwise.
        rangeText,
    };
    Q_ENUM(Role)

    explicit ResultsListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] AppModel *appModel() const { return m_appModel; }
    void setAppModel(AppModel *model);
    [[nodiscard]] QString expandedCategoryID() const { return m_expandedCategoryID; }
    void setExpandedCategoryID(const QString &id);
    [[nodiscard]] QString expandedItemID() const { return m_expandedItemID; }
    void setExpandedItemID(const QString &id);
    [[nodiscard]] bool hideSupportInvitation() const { return m_hideSupportInvitation; }
    void setHideSupportInvitation(bool hide);
    [[nodiscard]] QString filterText() const { return m_filterText; }
    void setFilterText(const QString &text);
    [[nodiscard]] bool expandedCategoryFilterable() const;

    // Opens the category, closing the open one; closes it when it is the open one. Either way no
    // item stays open.
    Q_INVOKABLE void toggleCategory(const QString &categoryId);
    // Opens the item, closing the open one wherever it is; closes it when it is the open one.
    Q_INVOKABLE void toggleItem(const QString &itemId);
    // Switches the category between its first five items and all of them.
    Q_INVOKABLE void toggleShowAllItems(const QString &categoryId);
    // Every role of a row by name, for views that show many of them at once (an item's detail).
    Q_INVOKABLE QVariantMap rowData(int row) const;
    // The row of a key, or -1.
    Q_INVOKABLE int rowOfKey(const QString &key) const;
    // The key of a row, or an empty text.
    Q_INVOKABLE QString keyOfRow(int row) const;
    // Puts exactly the command of the item's guidance on the clipboard, as plain text only; false
    // when the item has none.
    Q_INVOKABLE bool copyCommand(const QString &itemId) const;
    // Puts the item's full path (the itemPath role) on the clipboard, as plain text only; false
    // when the item has none.
    Q_INVOKABLE bool copyPath(const QString &itemId) const;
    // Puts the command of the item's reason `index` (of its reclaimReasons) on the clipboard, as
    // plain text only; false when that reason has none.
    Q_INVOKABLE bool copyReclaimCommand(const QString &itemId, int index) const;
    // Puts the size command of unreadable place `index` (or, with `own`, its owner's command) on
    // the clipboard; false when there is no such command.
    Q_INVOKABLE bool copyUnreadableCommand(int index, bool own) const;

    [[nodiscard]] QString totalText() const;
    [[nodiscard]] bool hasCategories() const;
    [[nodiscard]] QString startWithText() const;
    [[nodiscard]] QString topCategorySymbol() const;
    [[nodiscard]] QString topCategoryBytesText() const;
    [[nodiscard]] QString topCategoryTitle() const;
    [[nodiscard]] bool isEmptyResult() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QVariantList checkedLocations() const;
    [[nodiscard]] QString noticeText() const;
    [[nodiscard]] QString disclosureTitle() const;
    [[nodiscard]] QString disclosureSymbol() const;
    [[nodiscard]] QString partialText() const;
    // One {label, count} per issue kind present, in the order of the kinds' raw values.
    [[nodiscard]] QVariantList issueRows() const;
    [[nodiscard]] QVariantList unreadableRows() const;
    // Empty when the volume is not known.
    [[nodiscard]] QString freeSpaceText() const;
    // "212.4 GB used of 256 GB" and "43.6 GB free"; empty when the volume is not known.
    [[nodiscard]] QString diskUsedText() const;
    [[nodiscard]] QString diskFreeText() const;
    // The used part of the disk, 0 to 1; 0 when the volume is not known.
    [[nodiscard]] double diskUsedShare() const;

signals:
    void appModelChanged();
    void expansionChanged();
    void hideSupportInvitationChanged();
    void filterTextChanged();
    void reportChanged();

private:
    // A closed list shows this many items of a category, leaving out small ones (kSmallItemBytes);
    // the list toggle shows the rest.
    static constexpr std::size_t kFirstItems = 5;

    struct Row {
        RowKind kind;
        std::size_t category = 0; // index into the report's categories
        std::size_t item = 0; // index into the category's items
        bool isFirstItem = false; // the first item row shown under its category
    };

    // What the filter and the repeated titles need of a category's items, prepared once per report:
    // each item's name and location case-folded, and whether its title repeats in the category.
    struct CategoryIndex {
        std::vector<QString> foldedText;
        std::vector<bool> titleRepeats;
    };

    [[nodiscard]] const orvik::ExplanationReport *report() const;
    [[nodiscard]] static QString idOf(const orvik::CategorySummary &category);
    [[nodiscard]] std::vector<Row> buildRows() const;
    [[nodiscard]] QString keyOf(const Row &row) const;
    // A new report (or app model): the filter cleared, the index and the rows built afresh.
    void rebuildForReport();
    // A category long enough to have a filter field: it lists more items than a closed list shows.
    [[nodiscard]] static bool isFilterable(const orvik::CategorySummary &category);
    [[nodiscard]] QVariant itemRoleData(
        const orvik::CategorySummary &category, const Row &row, const CategoryIndex *categoryIndex, Role role) const;
    [[nodiscard]] static QString locationOf(const orvik::ExplanationItem &item);
    void buildIndex();
    // The items of the open category that the filter lets through, in order; all when it is empty.
    void applyFilter();
    [[nodiscard]] std::vector<std::size_t> shownItems(std::size_t category) const;
    // Of `items` (shownItems), those a closed list shows: the first kFirstItems that are not small.
    [[nodiscard]] static std::vector<std::size_t> closedItems(
        const orvik::CategorySummary &category, const std::vector<std::size_t> &items);
    void clearFilter();
    // Replaces the rows with a fresh build, telling views only about the part that changed.
    void refresh();

    QPointer<AppModel> m_appModel;
    QString m_expandedCategoryID;
    QString m_expandedItemID;
    bool m_hideSupportInvitation = false;
    std::map<QString, bool> m_showAllItems; // by category id
    QString m_filterText;
    std::vector<CategoryIndex> m_index; // by category index
    std::vector<std::size_t> m_filteredItems; // of the open category, while the filter is not empty
    std::vector<Row> m_rows;
};

} // namespace lumidor
