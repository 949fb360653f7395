#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace lumidor
{

// The facts put into a support e-mail and shown in the help window. The e-mail names the system
// "systemName: systemVersion" and the machine "machineLabel: machineModel": "macOS: 14.5.0" and
// "Mac: MacBookPro16,1", or on the Linux profile "Distribution: Ubuntu 24.04.1 LTS" and
// "Computer: Dell Inc. XPS 13 9310".
struct SupportDetails {
    QString appVersion; // the build's version, "Unknown" when it has none
    QString build; // the build number, "Unknown" when it has none
    // The running system's version, always three parts ("14.5.0"); on the Linux profile the
    // distribution as it names itself ("Ubuntu 24.04.1 LTS").
    QString systemVersion;
    QString machineModel; // the machine's model, "Unknown" when it cannot be read
    QString processor; // the processor family
    QString systemName; // the running system's name ("macOS" there); "Distribution" on the Linux profile
    QString machineLabel = QStringLiteral("Mac"); // what the machine line calls the machine ("Computer" on Linux)

    // Gathers the facts anew, named the macOS profile's way (PlatformWords::supportDetails names
    // them for the running profile).
    static SupportDetails current();

    friend bool operator==(const SupportDetails &, const SupportDetails &) = default;
};

// A version written as exactly three decimal parts: missing parts are 0, extra parts dropped,
// anything that is not a number ends the version ("6.1.0-18-amd64" → "6.1.0", "12" → "12.0.0").
QString threePartVersion(const QString &version);

// The distribution as it names itself in the text of an os-release file: PRETTY_NAME, else NAME
// and VERSION, else "Unknown".
QString distributionName(const QByteArray &osRelease);

// The computer's maker and model as its firmware gives them in a DMI folder (the files sys_vendor
// and product_name), without the placeholders firmware leaves unfilled; "Unknown" when neither
// can be read.
QString computerModel(const QString &dmiFolder);

namespace SupportEmail
{
// The support address and the subject, settings of the build.
QString address();
// The e-mail body listing `details`.
QString body(const SupportDetails &details);
// A mailto link (RFC 6068): the address, then the query items subject and body, each value
// percent-encoded as UTF-8; absent when no valid link can be formed.
std::optional<QUrl> url(const SupportDetails &details);
} // namespace SupportEmail

namespace DevelopmentSupport
{
// The support-development page, a secure web address set by the build; parsed once.
const QUrl &url();
} // namespace DevelopmentSupport

// The support-development page for the screens.
class DevelopmentSupportLink : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl url READ url CONSTANT)

public:
    using QObject::QObject;
    [[nodiscard]] static QUrl url() { return DevelopmentSupport::url(); }
};

// Writing to support: opens the mail link in the user's mail application, or, when none takes
// it, says so (the answer, and copyFallbackRequested) so that the window that asked can offer
// copying the address.
class SupportContact : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the composition root.")

    Q_PROPERTY(QString address READ address CONSTANT)
    Q_PROPERTY(QString fallbackMessage READ fallbackMessage CONSTANT)
    Q_PROPERTY(QString fallbackInformativeText READ fallbackInformativeText CONSTANT)

public:
    // Opens a link with the platform's handler; true when some application accepted it.
    using LinkOpener = std::function<bool(const QUrl &)>;
    // Gathers the e-mail's facts anew.
    using DetailsSource = std::function<SupportDetails()>;

    explicit SupportContact(LinkOpener opener = systemOpener(),
        DetailsSource details = &SupportDetails::current,
        QObject *parent = nullptr);

    // The platform's handler. On Linux a mail link counts as accepted only when the desktop has a
    // mail application registered for it.
    static LinkOpener systemOpener();

    [[nodiscard]] QString address() const { return SupportEmail::address(); }
    [[nodiscard]] static QString fallbackMessage();
    [[nodiscard]] QString fallbackInformativeText() const;

    // True when a mail application took the link; false after copyFallbackRequested.
    Q_INVOKABLE bool composeEmail();
    // "Version " + version + " (" + build + ")", gathered anew on each call.
    Q_INVOKABLE QString versionLine() const;
    // Puts exactly the support address on the clipboard, as plain text only.
    Q_INVOKABLE void copyAddress() const;
    // Opens the support-development page; the answer is not examined.
    Q_INVOKABLE void openDevelopmentSupport() const;

signals:
    void copyFallbackRequested();

private:
    LinkOpener m_open;
    DetailsSource m_details;
};

} // namespace lumidor
