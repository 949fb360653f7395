#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "AppModel.h"

namespace lumidor
{

// The window's "This disk" part: one row per volume of the shown report's accounts (Linux
// profile only; with any other profile, or without accounts, there is no row and the part is not
// shown). Each row tells the volume's used space apart in the words of the text report's section
// (AccountWording): used as `df` shows it, the reserve on its own line, what the check found,
// each named cause with its size or the command that sizes it, and what is left; and gives the
// proportions of the volume for a bar. Follows the app model's report and its re-measured
// accounts. Lives on the UI thread.
class VolumeAccountModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(lumidor::AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    // Whether the part is shown: the report is the Linux profile's and has accounts.
    Q_PROPERTY(bool shown READ shown NOTIFY accountsChanged)
    // Why measuring the rest failed, in a sentence; empty when it did not.
    Q_PROPERTY(QString measureProblemText READ measureProblemText NOTIFY measureProblemTextChanged)

public:
    enum class Role {
        mountPoint = Qt::UserRole + 1,
        // "24.7 GB used of 270.6 GB"
        usedText,
        // "Reserved for the administrator: 13.5 GB"; empty without a reserve.
        reservedText,
        // "Found by this check: 5.01 GB"
        foundText,
        // The named causes, in the account's order, each {kind, text, path, sizeText, command,
        // commandLead}: sizeText empty where the size is not known, command empty without one,
        // commandLead "To see its size:" before a command that sizes an unknown size.
        causes,
        // "Not accounted for: 1.2 GB (likely …)", or "Elsewhere on this disk, not measured by this
        // check: 19.7 GB"; empty when what is left is under 1 % of the used space.
        remainderText,
        // The rest of this volume holds a checked place and has not been walked.
        canMeasureRest,
        // The bar's parts, left to right, each {kind, label, bytesText, share}: share is the part
        // of used plus available space (0 to 1); parts of no bytes are left out. Kinds: found,
        // causes, elsewhere, unmeasured, unaccounted, free.
        segments,
        // The whole account in one sentence, for assistive technology.
        accessibleSummary,
    };
    Q_ENUM(Role)

    explicit VolumeAccountModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] AppModel *appModel() const { return m_appModel; }
    void setAppModel(AppModel *model);
    [[nodiscard]] bool shown() const;
    [[nodiscard]] QString measureProblemText() const;

    // Every role of a row by name.
    Q_INVOKABLE QVariantMap rowData(int row) const;
    // Puts exactly the command of cause `cause` of volume `row` on the clipboard, as plain text;
    // false when it has none.
    Q_INVOKABLE bool copyCommand(int row, int cause) const;

signals:
    void appModelChanged();
    void accountsChanged();
    void measureProblemTextChanged();

private:
    [[nodiscard]] const std::vector<orvik::VolumeAccount> *accounts() const;
    // Whether the account's volume is the one that holds a checked place (the longest mount
    // point that holds one of the report's roots).
    [[nodiscard]] bool holdsCheckedPlace(const orvik::VolumeAccount &account) const;
    void reload();

    QPointer<AppModel> m_appModel;
};

} // namespace lumidor
