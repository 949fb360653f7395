#pragma once

#include <map>
#include <optional>
#include <string>

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "OrvikApplication/CheckHistory.h"
#include "OrvikApplication/HistoryStore.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/HistoryDifference.h"

namespace lumidor
{

class AppModel;

// The window's side of the history of checks: after each check it keeps the check (when "Keep a
// history of checks" is on) and tells what changed since the last one, on the headline, on each
// category and item, and as a list of the largest changes. Lives on the UI thread.
class CheckHistoryModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The history model is created by the composition root.")

    Q_PROPERTY(bool keepHistory READ keepHistory WRITE setKeepHistory NOTIFY keepHistoryChanged)
    Q_PROPERTY(bool hasDifference READ hasDifference NOTIFY differenceChanged)
    Q_PROPERTY(bool comparable READ comparable NOTIFY differenceChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY differenceChanged)
    Q_PROPERTY(QString volumeSentence READ volumeSentence NOTIFY differenceChanged)
    Q_PROPERTY(QVariantList largestChanges READ largestChanges NOTIFY differenceChanged)

public:
    static constexpr auto kKeepHistoryKey = "keepHistory";
    // How many changes the "Since the last check" list shows.
    static constexpr int kListedChanges = 8;

    // The store must outlive the model; paths below `homePath` are shown with "~".
    CheckHistoryModel(orvik::HistoryStore &store, std::string homePath, QObject *parent = nullptr);

    [[nodiscard]] bool keepHistory() const;
    void setKeepHistory(bool keep);
    [[nodiscard]] bool hasDifference() const noexcept { return m_difference.has_value(); }
    [[nodiscard]] bool comparable() const noexcept { return m_difference && m_difference->comparable; }
    // "+2.1 GB since Tuesday"; "" without a comparable earlier check.
    [[nodiscard]] QString headline() const;
    // "The disk grew by 9 GB; the checked places by 2 GB."; "" without a comparable earlier check.
    [[nodiscard]] QString volumeSentence() const;
    // The largest changes, largest first, each {itemId, categoryId, title, change, kind}; a gone
    // item has no item to open (itemId and categoryId "").
    [[nodiscard]] QVariantList largestChanges() const;

    // Compares `report` with the last check and keeps it when the history is on. `now` names the
    // day of the earlier check ("since Tuesday").
    void checkFinished(const orvik::ExplanationReport &report, const QDateTime &now);
    // Takes each report `model` shows (at the current time); `model` must outlive this model.
    void follow(const AppModel &model);
    // "+100 MB", "new", "came back" for the item with this id; "" when it did not change.
    Q_INVOKABLE QString changeOfItem(const QString &itemId) const;
    // The change of the category's listed items together ("+120 MB"); "" when none changed.
    Q_INVOKABLE QString changeOfCategory(const QString &categoryId) const;
    // Removes the history folder (and nothing else) and forgets the difference shown.
    Q_INVOKABLE bool forgetHistory();

    // "since Tuesday", "since 10:42", "since 15 Dec", "since 15 Dec 2025" for a check at `then`.
    [[nodiscard]] static QString sinceWords(const QDateTime &then, const QDateTime &now);

signals:
    void keepHistoryChanged();
    void differenceChanged();

private:
    struct ItemPlace {
        QString itemId;
        QString categoryId;
        QString title;
    };

    orvik::HistoryStore &m_store;
    std::string m_homePath;
    QSettings m_settings;
    std::optional<orvik::HistoryDifference> m_difference;
    QDateTime m_now;
    // The current report's items by rule id and path.
    std::map<std::pair<std::string, std::string>, ItemPlace> m_items;
};

} // namespace lumidor
