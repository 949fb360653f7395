#pragma once

#include <string_view>

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "OrvikDomain/Profile.h"
#include "Support.h"

namespace lumidor
{

struct Wording;

// Where the Linux words read the facts of the support e-mail.
struct SystemFiles {
    QString osRelease = QStringLiteral("/etc/os-release");
    QString dmiFolder = QStringLiteral("/sys/devices/virtual/dmi/id");
};

// Every text of the window that names the platform (the computer, its system, its file manager)
// as the profile's users read it, and the few presentation choices that go with them. One object
// per window, made for the profile once by the composition root; the screens read their words
// from it and never ask which profile runs.
class PlatformWords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's words are chosen once by the composition root.")

    // The platform's own name: "macOS", "Linux".
    Q_PROPERTY(QString systemName READ systemName CONSTANT)
    // The header bar's line under the application's name.
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    // The headline card's label above the measured total.
    Q_PROPERTY(QString storageFoundLabel READ storageFoundLabel CONSTANT)
    // The item detail's reveal button and the alert when the file manager refuses.
    Q_PROPERTY(QString revealAction READ revealAction CONSTANT)
    Q_PROPERTY(QString revealFailure READ revealFailure CONSTANT)
    // The opening screen.
    Q_PROPERTY(QString openingHeadline READ openingHeadline CONSTANT)
    Q_PROPERTY(QString openingStory READ openingStory CONSTANT)
    Q_PROPERTY(QString openingAction READ openingAction CONSTANT)
    Q_PROPERTY(QString privacyBadge READ privacyBadge CONSTANT)
    Q_PROPERTY(QString privacyText READ privacyText CONSTANT)
    Q_PROPERTY(QString firstCheckText READ firstCheckText CONSTANT)
    // The opening screen's illustration card: its title, its rows ({picture, name, figure,
    // detail, share, spoken}: a bundled picture or a share of the largest row drawn as a bar) and
    // its closing line.
    Q_PROPERTY(QString sampleTitle READ sampleTitle CONSTANT)
    Q_PROPERTY(QVariantList sampleRows READ sampleRows CONSTANT)
    Q_PROPERTY(QString sampleNote READ sampleNote CONSTANT)
    // The working screen's two notes.
    Q_PROPERTY(QString workingDurationText READ workingDurationText CONSTANT)
    Q_PROPERTY(QString workingAccessText READ workingAccessText CONSTANT)
    // The visibility disclosure: what the results cover, and why other tools may show other free
    // space.
    Q_PROPERTY(QString coverageText READ coverageText CONSTANT)
    Q_PROPERTY(QString freeSpaceNote READ freeSpaceNote CONSTANT)
    // The help window: its topics ({symbol, title, text}; the topic without text lists the risk
    // labels) and the risk labels ({label, text}).
    Q_PROPERTY(QVariantList helpTopics READ helpTopics CONSTANT)
    Q_PROPERTY(QVariantList riskLabels READ riskLabels CONSTANT)
    // Whether the headline card shows how much of the disk is used and free beside the measured
    // total.
    Q_PROPERTY(bool showsDiskUse READ showsDiskUse CONSTANT)

public:
    // `currentDesktop` is the desktop's own name list (XDG_CURRENT_DESKTOP), which names the file
    // manager on Linux.
    explicit PlatformWords(orvik::Profile profile,
        const QString &currentDesktop = {},
        SystemFiles systemFiles = {},
        QObject *parent = nullptr);

    // The file manager of the first desktop in `currentDesktop` ("ubuntu:GNOME") that has a known
    // one ("Files" for GNOME, "Dolphin" for KDE, …), or empty.
    [[nodiscard]] static QString fileManagerName(const QString &currentDesktop);

    [[nodiscard]] orvik::Profile profile() const noexcept { return m_profile; }
    [[nodiscard]] QString systemName() const;
    [[nodiscard]] QString tagline() const;
    [[nodiscard]] QString storageFoundLabel() const;
    [[nodiscard]] QString revealAction() const { return m_revealAction; }
    [[nodiscard]] QString revealFailure() const { return m_revealFailure; }
    [[nodiscard]] QString openingHeadline() const;
    [[nodiscard]] QString openingStory() const;
    [[nodiscard]] QString openingAction() const;
    [[nodiscard]] QString privacyBadge() const;
    [[nodiscard]] QString privacyText() const;
    [[nodiscard]] QString firstCheckText() const;
    [[nodiscard]] QString sampleTitle() const;
    [[nodiscard]] QVariantList sampleRows() const;
    [[nodiscard]] QString sampleNote() const;
    [[nodiscard]] QString workingDurationText() const;
    [[nodiscard]] QString workingAccessText() const;
    [[nodiscard]] QString coverageText() const;
    [[nodiscard]] QString freeSpaceNote() const;
    [[nodiscard]] QVariantList helpTopics() const;
    [[nodiscard]] QVariantList riskLabels() const;
    [[nodiscard]] bool showsDiskUse() const;

    // The alert after a reveal that did not show the item selected, for the outcome named by its
    // raw value as AppModel::revealItem names it: {title, text}; empty for "shown".
    Q_INVOKABLE QVariantMap revealAlert(const QString &outcome) const;

    // What the app model puts before the reason a check failed.
    [[nodiscard]] QString failurePrefix() const;
    // The window's notice when the profile setting could not be used: `problem` (one line,
    // without a full stop) and which profile is shown instead.
    [[nodiscard]] QString profileNotice(std::string_view problem) const;
    // The support e-mail's facts, gathered anew, the system and the machine named as the
    // profile's users name them.
    [[nodiscard]] SupportDetails supportDetails() const;

private:
    orvik::Profile m_profile;
    const Wording *m_wording;
    SystemFiles m_systemFiles;
    QString m_revealAction;
    QString m_revealFailure;
};

} // namespace lumidor
