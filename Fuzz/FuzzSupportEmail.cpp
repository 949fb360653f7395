// The mailto builder on arbitrary details. The input holds the six details separated by NUL
// bytes, read as UTF-8 (stray bytes become replacement characters, as anywhere text enters Qt).
// Whatever they are, the link, when formed, is a mailto link to the support address whose
// subject and body decode back to exactly the subject and the body built from the details.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include "Support.h"

namespace
{

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    QString fields[6];
    std::size_t start = 0;
    for (QString &field : fields) {
        if (start > input.size()) {
            break;
        }
        const std::size_t end = std::min(input.find('\0', start), input.size());
        field = QString::fromUtf8(input.data() + start, static_cast<qsizetype>(end - start));
        start = end + 1;
    }
    const lumidor::SupportDetails details{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};

    const std::optional<QUrl> link = lumidor::SupportEmail::url(details);
    check(link.has_value());
    check(link->isValid());
    check(link->scheme() == QLatin1String("mailto"));
    check(link->path(QUrl::FullyDecoded) == lumidor::SupportEmail::address());
    // Decoded as a mail application does: percent escapes to bytes, bytes as UTF-8. (Qt's own
    // fully-decoded form turns noncharacters such as U+3FFFF into replacement characters.)
    const QUrlQuery query(*link);
    const auto decoded = [&](const QString &key) {
        const QString encoded = query.queryItemValue(key, QUrl::FullyEncoded);
        return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    };
    check(decoded(QStringLiteral("subject")) == QLatin1String("Lumidor support"));
    check(decoded(QStringLiteral("body")) == lumidor::SupportEmail::body(details));
    return 0;
}
