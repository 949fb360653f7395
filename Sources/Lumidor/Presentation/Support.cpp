#include "Support.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QMimeData>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QSysInfo>

#ifdef Q_OS_MACOS
#include <sys/sysctl.h>
#endif

#include <vector>

namespace lumidor
{

namespace
{

const QString kUnknown = QStringLiteral("Unknown");

QString runningSystemVersion()
{
#ifdef Q_OS_MACOS
    const QOperatingSystemVersion version = QOperatingSystemVersion::current();
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(std::max(version.minorVersion(), 0))
        .arg(std::max(version.microVersion(), 0));
#else
    // The distribution's own version where it names one, else the kernel's.
    QString version = QSysInfo::productVersion();
    if (QFile debianVersion(QStringLiteral("/etc/debian_version")); debianVersion.open(QIODevice::ReadOnly)) {
        const QString precise = QString::fromUtf8(debianVersion.read(64)).trimmed();
        if (!precise.isEmpty() && precise.front().isDigit()) {
            version = precise;
        }
    }
    if (version.isEmpty() || !version.front().isDigit()) {
        version = QSysInfo::kernelVersion();
    }
    return threePartVersion(version);
#endif
}

QString runningSystemName()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("macOS");
#else
    const QSettings osRelease(QStringLiteral("/etc/os-release"), QSettings::IniFormat);
    const QString name = osRelease.value(QStringLiteral("NAME")).toString().trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    const QString kernel = QSysInfo::kernelType();
    return kernel.isEmpty() ? QStringLiteral("Unknown") : kernel.left(1).toUpper() + kernel.mid(1);
#endif
}

QString runningMachineModel()
{
#ifdef Q_OS_MACOS
    std::size_t size = 0;
    if (::sysctlbyname("hw.model", nullptr, &size, nullptr, 0) != 0 || size < 2) {
        return kUnknown;
    }
    std::vector<char> value(size, '\0');
    if (::sysctlbyname("hw.model", value.data(), &size, nullptr, 0) != 0) {
        return kUnknown;
    }
    return QString::fromUtf8(value.data());
#else
    QFile productName(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!productName.open(QIODevice::ReadOnly)) {
        return kUnknown;
    }
    const QString model = QString::fromUtf8(productName.read(256)).trimmed();
    return model.isEmpty() ? kUnknown : model;
#endif
}

QString processorFamily()
{
    const QString architecture = QSysInfo::currentCpuArchitecture();
    if (architecture == QLatin1String("x86_64") || architecture == QLatin1String("i386")) {
        return QStringLiteral("Intel");
    }
#ifdef Q_OS_MACOS
    if (architecture == QLatin1String("arm64")) {
        return QStringLiteral("Apple silicon");
    }
#endif
    return architecture.isEmpty() ? QStringLiteral("Intel") : architecture;
}

QByteArray queryValue(const QString &value)
{
    // Only the unreserved characters stay as they are; everything else, including "&", "=" and
    // "+", is escaped, so no value can end its item early or change meaning in a mail client.
    return QUrl::toPercentEncoding(value);
}

} // namespace

SupportDetails SupportDetails::current()
{
    SupportDetails details;
    const QString version = QStringLiteral(LUMIDOR_VERSION);
    const QString buildNumber = QStringLiteral(LUMIDOR_BUILD_NUMBER);
    details.appVersion = version.isEmpty() ? kUnknown : version;
    details.build = buildNumber.isEmpty() ? kUnknown : buildNumber;
    details.systemVersion = runningSystemVersion();
    details.machineModel = runningMachineModel();
    details.processor = processorFamily();
    details.systemName = runningSystemName();
    return details;
}

QString threePartVersion(const QString &version)
{
    static const QRegularExpression leadingNumbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = leadingNumbers.match(version.trimmed());
    QStringList parts;
    for (int index = 1; index <= 3; ++index) {
        const QString part = match.hasMatch() ? match.captured(index) : QString();
        parts << (part.isEmpty() ? QStringLiteral("0") : QString::number(part.toULongLong()));
    }
    return parts.join(QLatin1Char('.'));
}

namespace
{

// One value of an os-release file: quoted ("…" with backslash escapes, or '…') or bare.
QString osReleaseValue(QByteArrayView raw)
{
    const QByteArray value = raw.trimmed().toByteArray();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const QByteArray inner = value.mid(1, value.size() - 2);
        if (value.front() == '\'') {
            return QString::fromUtf8(inner);
        }
        QByteArray unescaped;
        for (qsizetype index = 0; index < inner.size(); ++index) {
            if (inner[index] == '\\' && index + 1 < inner.size()) {
                ++index;
            }
            unescaped.append(inner[index]);
        }
        return QString::fromUtf8(unescaped);
    }
    return QString::fromUtf8(value);
}

// The first line of a small file, trimmed; empty when it cannot be read.
QString firstLineOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

// What firmware writes where the maker left the field unfilled.
bool isPlaceholder(const QString &value)
{
    static const QStringList placeholders{QStringLiteral("To Be Filled By O.E.M."),
        QStringLiteral("To be filled by O.E.M."),
        QStringLiteral("System manufacturer"),
        QStringLiteral("System Product Name"),
        QStringLiteral("Default string"),
        QStringLiteral("Not Applicable"),
        QStringLiteral("O.E.M.")};
    return value.isEmpty() || placeholders.contains(value, Qt::CaseInsensitive);
}

} // namespace

QString distributionName(const QByteArray &osRelease)
{
    QMap<QString, QString> values;
    for (const QByteArrayView line : osRelease.split('\n')) {
        const QByteArrayView trimmed = line.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        if (trimmed.startsWith('#') || equals <= 0) {
            continue;
        }
        values.insert(QString::fromUtf8(trimmed.first(equals)), osReleaseValue(trimmed.sliced(equals + 1)));
    }
    const QString pretty = values.value(QStringLiteral("PRETTY_NAME")).trimmed();
    if (!pretty.isEmpty()) {
        return pretty;
    }
    const QString named =
        (values.value(QStringLiteral("NAME")) + QLatin1Char(' ') + values.value(QStringLiteral("VERSION"))).trimmed();
    return named.isEmpty() ? kUnknown : named;
}

QString computerModel(const QString &dmiFolder)
{
    QString vendor = firstLineOf(dmiFolder + QStringLiteral("/sys_vendor"));
    QString product = firstLineOf(dmiFolder + QStringLiteral("/product_name"));
    vendor = isPlaceholder(vendor) ? QString() : vendor;
    product = isPlaceholder(product) ? QString() : product;
    if (vendor.isEmpty() && product.isEmpty()) {
        return kUnknown;
    }
    // Some makers repeat their name in the model ("HP" and "HP EliteBook 840 G8").
    if (vendor.isEmpty() || product.startsWith(vendor, Qt::CaseInsensitive)) {
        return product;
    }
    return product.isEmpty() ? vendor : vendor + QLatin1Char(' ') + product;
}

QString SupportEmail::address()
{
    return QStringLiteral(LUMIDOR_SUPPORT_EMAIL);
}

QString SupportEmail::body(const SupportDetails &details)
{
    return QStringLiteral("Hi Mirel,\n\nWhat happened?\n\n\nApp details\nLumidor: ") + details.appVersion
        + QStringLiteral(" (") + details.build + QStringLiteral(")\n") + details.systemName + QStringLiteral(": ")
        + details.systemVersion + QLatin1Char('\n') + details.machineLabel + QStringLiteral(": ") + details.machineModel
        + QStringLiteral("\nProcessor: ") + details.processor
        + QStringLiteral("\n\nPlease do not include private filenames or personal information.");
}

std::optional<QUrl> SupportEmail::url(const SupportDetails &details)
{
    const QString to = address();
    if (to.isEmpty()) {
        return std::nullopt;
    }
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(to, "@")
        + QByteArrayLiteral("?subject=") + queryValue(QStringLiteral("Lumidor support")) + QByteArrayLiteral("&body=")
        + queryValue(body(details));
    QUrl link = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!link.isValid()) {
        return std::nullopt;
    }
    return link;
}

const QUrl &DevelopmentSupport::url()
{
    static const QUrl page = [] {
        QUrl parsed(QStringLiteral(LUMIDOR_DEVELOPMENT_SUPPORT_URL), QUrl::StrictMode);
        Q_ASSERT(parsed.isValid() && parsed.scheme() == QLatin1String("https"));
        return parsed;
    }();
    return page;
}

SupportContact::SupportContact(LinkOpener opener, DetailsSource details, QObject *parent)
    : QObject(parent)
    , m_open(std::move(opener))
    , m_details(std::move(details))
{
}

SupportContact::LinkOpener SupportContact::systemOpener()
{
    return [](const QUrl &link) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        if (link.scheme() == QLatin1String("mailto")) {
            // xdg-open starts whatever is registered, or fails quietly in the background; ask
            // first whether anything is registered for mail links at all.
            QProcess query;
            query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
            if (!query.waitForFinished(2000) || query.exitCode() != 0
                || query.readAllStandardOutput().trimmed().isEmpty()) {
                return false;
            }
        }
#endif
        return QDesktopServices::openUrl(link);
    };
}

QString SupportContact::fallbackMessage()
{
    return QStringLiteral("Email could not be opened");
}

QString SupportContact::fallbackInformativeText() const
{
    return QStringLiteral("You can contact support at ") + address() + QLatin1Char('.');
}

bool SupportContact::composeEmail()
{
    if (const std::optional<QUrl> link = SupportEmail::url(m_details()); link && m_open(*link)) {
        return true;
    }
    emit copyFallbackRequested();
    return false;
}

QString SupportContact::versionLine() const
{
    const SupportDetails details = SupportDetails::current();
    return QStringLiteral("Version ") + details.appVersion + QStringLiteral(" (") + details.build + QLatin1Char(')');
}

void SupportContact::copyAddress() const
{
    auto *data = new QMimeData;
    data->setText(address());
    QGuiApplication::clipboard()->setMimeData(data);
}

void SupportContact::openDevelopmentSupport() const
{
    m_open(DevelopmentSupport::url());
}

} // namespace lumidor
