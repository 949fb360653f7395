#include "VolumeAccountModel.h"

#include <algorithm>
#include <string>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "OrvikApplication/MountRules.h"
#include "OrvikDomain/LexicalPath.h"
#include "PresentationSupport.h"
#include "QtText.h"
#include "VolumeAccountWording.h"

namespace lumidor
{

using namespace orvik;

namespace
{

QString bytes(std::int64_t count)
{
    return QString::fromStdString(byteText(count));
}

// A name or path from the disk, as the window shows names.
QString shownText(std::string_view text)
{
    return QString::fromStdString(visibleText(text));
}

QString figure(std::string_view label, std::int64_t count)
{
    return qText(label) + QStringLiteral(": ") + bytes(count);
}

QVariantList causesOf(const VolumeAccount &account, std::string_view homePath)
{
    QVariantList causes;
    for (const AccountCause &cause : account.causes) {
        QString lead;
        if (cause.command && !cause.bytes) {
            lead = qText(AccountWording::kSizeCommandLead).trimmed();
        }
        causes << QVariantMap{{QStringLiteral("kind"), qText(toRawValue(cause.kind))},
            {QStringLiteral("text"), shownText(cause.text)},
            {QStringLiteral("path"), shownText(abbreviateHome(cause.path, homePath))},
            {QStringLiteral("sizeText"), cause.bytes ? bytes(*cause.bytes) : QString()},
            {QStringLiteral("command"),
                cause.command ? QString::fromStdString(displayText(*cause.command)) : QString()},
            {QStringLiteral("commandLead"), lead}};
    }
    return causes;
}

QString remainderTextOf(const VolumeAccount &account)
{
    switch (AccountWording::remainderOf(account)) {
    case AccountWording::Remainder::none:
        return {};
    case AccountWording::Remainder::unaccounted:
        return figure(AccountWording::kUnaccounted, account.unaccountedBytes()) + QStringLiteral(" (")
            + qText(AccountWording::kUnaccountedReason) + QStringLiteral(")");
    case AccountWording::Remainder::unmeasured:
        return figure(AccountWording::kUnmeasured, account.unaccountedBytes());
    }
    return {};
}

struct Segment {
    const char *kind;
    const char *label;
    std::int64_t bytes;
};

std::vector<Segment> segmentsOf(const VolumeAccount &account)
{
    std::int64_t named = 0;
    std::int64_t elsewhere = 0;
    for (const AccountCause &cause : account.causes) {
        if (cause.bytes && *cause.bytes > 0) {
            (cause.kind == AccountCauseKind::elsewhere ? elsewhere : named) += *cause.bytes;
        }
    }
    std::vector<Segment> segments{{"found", "Found by this check", account.foundBytes},
        {"causes", "Named causes", named},
        {"elsewhere", "Elsewhere on this disk", elsewhere}};
    switch (AccountWording::remainderOf(account)) {
    case AccountWording::Remainder::none:
        break;
    case AccountWording::Remainder::unaccounted:
        segments.push_back({"unaccounted", "Not accounted for", account.unaccountedBytes()});
        break;
    case AccountWording::Remainder::unmeasured:
        segments.push_back({"unmeasured", "Elsewhere, not measured", account.unaccountedBytes()});
        break;
    }
    segments.push_back({"free", "Free", account.availableBytes});
    std::erase_if(segments, [](const Segment &segment) {
        return segment.bytes <= 0;
    });
    return segments;
}

QVariantList segmentRows(const VolumeAccount &account)
{
    const std::vector<Segment> segments = segmentsOf(account);
    // The bar spans what `df` shows as used and available; should the parts add up to more
    // (sizes measured at different moments), it spans them all.
    double whole = static_cast<double>(std::max<std::int64_t>(account.usedBytes, 0))
        + static_cast<double>(std::max<std::int64_t>(account.availableBytes, 0));
    double sum = 0;
    for (const Segment &segment : segments) {
        sum += static_cast<double>(segment.bytes);
    }
    whole = std::max(whole, sum);
    QVariantList rows;
    for (const Segment &segment : segments) {
        rows << QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(segment.kind)},
            {QStringLiteral("label"), QString::fromUtf8(segment.label)},
            {QStringLiteral("bytesText"), bytes(segment.bytes)},
            {QStringLiteral("share"), whole > 0 ? static_cast<double>(segment.bytes) / whole : 0.0}};
    }
    return rows;
}

QString summaryOf(const VolumeAccount &account)
{
    QStringList parts;
    for (const Segment &segment : segmentsOf(account)) {
        parts << QString::fromUtf8(segment.label) + QStringLiteral(" ") + bytes(segment.bytes);
    }
    return qText(AccountWording::kThisDisk) + QStringLiteral(" ") + shownText(account.mountPoint) + QStringLiteral(": ")
        + QString::fromStdString(AccountWording::usedOfTotal(account)) + QStringLiteral(". ")
        + parts.join(QStringLiteral(", ")) + QStringLiteral(".");
}

} // namespace

VolumeAccountModel::VolumeAccountModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void VolumeAccountModel::setAppModel(AppModel *model)
{
    if (m_appModel == model) {
        return;
    }
    if (m_appModel) {
        disconnect(m_appModel, nullptr, this, nullptr);
    }
    m_appModel = model;
    if (m_appModel) {
        connect(m_appModel, &AppModel::reportChanged, this, &VolumeAccountModel::reload);
        connect(m_appModel, &AppModel::volumeAccountsChanged, this, &VolumeAccountModel::reload);
        connect(m_appModel, &AppModel::measureRestProblemChanged, this, &VolumeAccountModel::measureProblemTextChanged);
    }
    reload();
    emit appModelChanged();
    emit measureProblemTextChanged();
}

void VolumeAccountModel::reload()
{
    beginResetModel();
    endResetModel();
    emit accountsChanged();
}

const std::vector<VolumeAccount> *VolumeAccountModel::accounts() const
{
    if (!m_appModel || !m_appModel->report() || m_appModel->report()->profile != Profile::linuxOS
        || m_appModel->report()->volumeAccounts.empty()) {
        return nullptr;
    }
    return &m_appModel->report()->volumeAccounts;
}

bool VolumeAccountModel::shown() const
{
    return accounts() != nullptr;
}

QString VolumeAccountModel::measureProblemText() const
{
    if (!m_appModel || m_appModel->measureRestProblem().isEmpty()) {
        return {};
    }
    return QStringLiteral("The rest of this disk could not be measured: ") + m_appModel->measureRestProblem();
}

bool VolumeAccountModel::holdsCheckedPlace(const VolumeAccount &account) const
{
    const std::vector<VolumeAccount> &all = *accounts();
    for (const ScanRoot &root : m_appModel->report()->scan.summary.roots) {
        const VolumeAccount *holding = nullptr;
        for (const VolumeAccount &candidate : all) {
            if (MountRules::isAtOrInside(root.path, candidate.mountPoint)
                && (holding == nullptr || candidate.mountPoint.size() > holding->mountPoint.size())) {
                holding = &candidate;
            }
        }
        if (holding == &account) {
            return true;
        }
    }
    return false;
}

int VolumeAccountModel::rowCount(const QModelIndex &parent) const
{
    const std::vector<VolumeAccount> *all = accounts();
    return parent.isValid() || all == nullptr ? 0 : static_cast<int>(all->size());
}

QHash<int, QByteArray> VolumeAccountModel::roleNames() const
{
    return {
        {int(Role::mountPoint), "mountPoint"},
        {int(Role::usedText), "usedText"},
        {int(Role::reservedText), "reservedText"},
        {int(Role::foundText), "foundText"},
        {int(Role::causes), "causes"},
        {int(Role::remainderText), "remainderText"},
        {int(Role::canMeasureRest), "canMeasureRest"},
        {int(Role::segments), "segments"},
        {int(Role::accessibleSummary), "accessibleSummary"},
    };
}

QVariant VolumeAccountModel::data(const QModelIndex &index, int roleValue) const
{
    const std::vector<VolumeAccount> *all = accounts();
    if (all == nullptr || !index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= all->size()) {
        return {};
    }
    const VolumeAccount &account = (*all)[static_cast<std::size_t>(index.row())];
    switch (static_cast<Role>(roleValue)) {
    case Role::mountPoint:
        return shownText(account.mountPoint);
    case Role::usedText:
        return QString::fromStdString(AccountWording::usedOfTotal(account));
    case Role::reservedText:
        return account.reservedBytes > 0 ? figure(AccountWording::kReserved, account.reservedBytes) : QString();
    case Role::foundText:
        return figure(AccountWording::kFound, account.foundBytes);
    case Role::causes:
        return causesOf(account, m_appModel->homePath());
    case Role::remainderText:
        return remainderTextOf(account);
    case Role::canMeasureRest:
        return !account.wholeVolumeWalked && holdsCheckedPlace(account);
    case Role::segments:
        return segmentRows(account);
    case Role::accessibleSummary:
        return summaryOf(account);
    }
    return {};
}

QVariantMap VolumeAccountModel::rowData(int row) const
{
    QVariantMap values;
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        values.insert(QString::fromLatin1(name.value()), data(at, name.key()));
    }
    return values;
}

bool VolumeAccountModel::copyCommand(int row, int cause) const
{
    const std::vector<VolumeAccount> *all = accounts();
    if (all == nullptr || row < 0 || static_cast<std::size_t>(row) >= all->size()) {
        return false;
    }
    const std::vector<AccountCause> &causes = (*all)[static_cast<std::size_t>(row)].causes;
    if (cause < 0 || static_cast<std::size_t>(cause) >= causes.size()
        || !causes[static_cast<std::size_t>(cause)].command) {
        return false;
    }
    auto *mime = new QMimeData;
    mime->setText(QString::fromStdString(displayText(*causes[static_cast<std::size_t>(cause)].command)));
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}

} // namespace lumidor
