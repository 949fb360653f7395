#include "CheckHistoryModel.h"

#include <QLocale>
#include <QVariantMap>

#include "AppModel.h"
#include "HistoryText.h"
#include "OrvikDomain/HistoryRecord.h"
#include "PresentationSupport.h"
#include "QtText.h"

namespace lumidor
{

using namespace orvik;

namespace
{

QString kindWords(ItemChangeKind kind)
{
    switch (kind) {
    case ItemChangeKind::grew:
        return QStringLiteral("grew");
    case ItemChangeKind::shrank:
        return QStringLiteral("shrank");
    case ItemChangeKind::appeared:
        return QStringLiteral("new");
    case ItemChangeKind::gone:
        return QStringLiteral("gone");
    case ItemChangeKind::cameBack:
        return QStringLiteral("came back");
    }
    return {};
}

// "grew by 9 GB", "shrank by 1 GB", "did not change".
QString changeWords(std::int64_t bytes)
{
    if (bytes == 0) {
        return QStringLiteral("did not change");
    }
    return (bytes > 0 ? QStringLiteral("grew by ") : QStringLiteral("shrank by "))
        + qText(byteText(bytes > 0 ? bytes : -bytes));
}

QDateTime localTime(TimePoint time)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

} // namespace

CheckHistoryModel::CheckHistoryModel(HistoryStore &store, std::string homePath, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_homePath(std::move(homePath))
{
}

bool CheckHistoryModel::keepHistory() const
{
    return m_settings.value(QLatin1String(kKeepHistoryKey), true).toBool();
}

void CheckHistoryModel::setKeepHistory(bool keep)
{
    if (keep == keepHistory()) {
        return;
    }
    m_settings.setValue(QLatin1String(kKeepHistoryKey), keep);
    emit keepHistoryChanged();
}

QString CheckHistoryModel::sinceWords(const QDateTime &then, const QDateTime &now)
{
    const QLocale english(QLocale::English);
    const qint64 days = then.date().daysTo(now.date());
    if (days == 0) {
        return QStringLiteral("since ") + english.toString(then.time(), QStringLiteral("HH:mm"));
    }
    if (days > 0 && days < 7) {
        return QStringLiteral("since ") + english.dayName(then.date().dayOfWeek());
    }
    const bool sameYear = then.date().year() == now.date().year();
    return QStringLiteral("since ")
        + english.toString(then.date(), sameYear ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
}

QString CheckHistoryModel::headline() const
{
    if (!comparable()) {
        return {};
    }
    return qText(signedByteText(m_difference->foundBytesChange)) + QLatin1Char(' ')
        + sinceWords(localTime(m_difference->previousCreatedAt), m_now);
}

QString CheckHistoryModel::volumeSentence() const
{
    if (!comparable()) {
        return {};
    }
    if (!m_difference->usedBytesChange) {
        return QStringLiteral("The checked places ") + changeWords(m_difference->foundBytesChange) + QLatin1Char('.');
    }
    const std::int64_t disk = *m_difference->usedBytesChange;
    const std::int64_t found = m_difference->foundBytesChange;
    const QString places = disk != 0 && found != 0 && (disk > 0) == (found > 0)
        ? QStringLiteral("by ") + qText(byteText(found > 0 ? found : -found))
        : changeWords(found);
    return QStringLiteral("The disk ") + changeWords(disk) + QStringLiteral("; the checked places ") + places
        + QLatin1Char('.');
}

QVariantList CheckHistoryModel::largestChanges() const
{
    QVariantList changes;
    if (!comparable()) {
        return changes;
    }
    for (const ItemChange &change : m_difference->changes) {
        if (changes.size() == kListedChanges) {
            break;
        }
        const auto found = m_items.find({change.ruleID, change.path});
        QString title;
        if (found != m_items.end()) {
            title = found->second.title;
        } else {
            const auto slash = change.path.find_last_of('/');
            title = qText(visibleText(slash == std::string::npos ? change.path : change.path.substr(slash + 1)));
        }
        QVariantMap entry;
        entry.insert(QStringLiteral("itemId"), found != m_items.end() ? found->second.itemId : QString());
        entry.insert(QStringLiteral("categoryId"), found != m_items.end() ? found->second.categoryId : QString());
        entry.insert(QStringLiteral("title"), title);
        entry.insert(QStringLiteral("change"), qText(signedByteText(change.change())));
        entry.insert(QStringLiteral("kind"), kindWords(change.kind));
        changes.append(entry);
    }
    return changes;
}

void CheckHistoryModel::checkFinished(const ExplanationReport &report, const QDateTime &now)
{
    m_now = now;
    m_items.clear();
    for (const CategorySummary &category : report.categories) {
        for (const ExplanationItem &item : category.items) {
            m_items.emplace(std::pair(item.classification.ruleID.str(), itemPath(item).str()),
                ItemPlace{qText(item.id), qText(category.id()), qText(visibleText(item.title()))});
        }
    }
    HistorySettings settings;
    settings.keepHistory = keepHistory();
    const RecordedCheck recorded = RecordCheckUseCase(m_store).execute(makeHistoryRecord(report, m_homePath), settings);
    m_difference = recorded.sinceLast;
    emit differenceChanged();
}

void CheckHistoryModel::follow(const AppModel &model)
{
    connect(&model, &AppModel::reportChanged, this, [this, &model] {
        if (model.report()) {
            checkFinished(*model.report(), QDateTime::currentDateTime());
        }
    });
}

QString CheckHistoryModel::changeOfItem(const QString &itemId) const
{
    if (!comparable()) {
        return {};
    }
    for (const ItemChange &change : m_difference->changes) {
        const auto found = m_items.find({change.ruleID, change.path});
        if (found == m_items.end() || found->second.itemId != itemId) {
            continue;
        }
        switch (change.kind) {
        case ItemChangeKind::appeared:
        case ItemChangeKind::cameBack:
            return kindWords(change.kind);
        case ItemChangeKind::grew:
        case ItemChangeKind::shrank:
        case ItemChangeKind::gone:
            return qText(signedByteText(change.change()));
        }
    }
    return {};
}

QString CheckHistoryModel::changeOfCategory(const QString &categoryId) const
{
    if (!comparable()) {
        return {};
    }
    std::int64_t total = 0;
    bool changed = false;
    for (const ItemChange &change : m_difference->changes) {
        const auto found = m_items.find({change.ruleID, change.path});
        if (found != m_items.end() && found->second.categoryId == categoryId) {
            total += change.change();
            changed = true;
        }
    }
    return changed ? qText(signedByteText(total)) : QString();
}

bool CheckHistoryModel::forgetHistory()
{
    const bool forgotten = m_store.forget();
    m_difference.reset();
    emit differenceChanged();
    return forgotten;
}

} // namespace lumidor
