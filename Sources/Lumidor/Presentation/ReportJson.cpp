#include "ReportJson.h"

#include <chrono>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include "QtText.h"

namespace lumidor
{

using namespace orvik;

namespace
{

template<typename T>
QJsonValue optionalText(const std::optional<T> &value)
{
    if (!value) {
        return QJsonValue(QJsonValue::Null);
    }
    return qText(std::string_view(*value));
}

template<typename E>
QString raw(E value)
{
    return qText(toRawValue(value));
}

QString isoTime(TimePoint time)
{
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(Qt::ISODateWithMs);
}

QJsonValue toJson(const std::optional<ReviewGuidance> &guidance)
{
    if (!guidance) {
        return QJsonValue(QJsonValue::Null);
    }
    QJsonArray steps;
    for (const auto &step : guidance->fallbackSteps) {
        steps.append(qText(step));
    }
    return QJsonObject{
        {"kind", raw(guidance->kind)},
        {"summary", qText(guidance->summary)},
        {"consequence", qText(guidance->consequence)},
        {"recovery", qText(guidance->recovery)},
        {"nextStep", qText(guidance->nextStep)},
        {"fallbackTitle", qText(guidance->fallbackTitle)},
        {"fallbackSteps", steps},
        {"sourceURL", optionalText(guidance->sourceURL)},
        {"command", optionalText(guidance->command)},
    };
}

QJsonObject toJson(const ExplanationItem &item)
{
    QJsonArray paths;
    for (const auto &path : item.technicalPaths) {
        paths.append(qText(path));
    }
    QJsonValue location(QJsonValue::Null);
    if (item.location) {
        location = QJsonObject{
            {"path", qText(item.location->path)},
            {"identity",
                QJsonObject{{"device", static_cast<qint64>(item.location->identity.device)},
                    {"inode", static_cast<qint64>(item.location->identity.inode)}}},
        };
    }
    QJsonValue simulator(QJsonValue::Null);
    if (item.simulator) {
        simulator =
            QJsonObject{{"name", qText(item.simulator->name)}, {"runtime", optionalText(item.simulator->runtime)}};
    }
    return QJsonObject{
        {"id", qText(item.id)},
        {"title", qText(item.title())},
        {"measuredBytes", static_cast<qint64>(item.measuredBytes)},
        {"logicalBytes", static_cast<qint64>(item.logicalBytes)},
        {"fileCount", static_cast<qint64>(item.fileCount)},
        {"technicalPaths", paths},
        {"location", location},
        {"simulator", simulator},
        {"classification", lumidor::toJson(item.classification)},
    };
}

QJsonObject toJson(const ScanSummary &summary)
{
    QJsonArray roots;
    for (const auto &root : summary.roots) {
        roots.append(QJsonObject{
            {"path", qText(root.path)}, {"displayName", qText(root.displayName)}, {"isOptional", root.isOptional}});
    }
    QJsonArray issues;
    for (const auto &issue : summary.issues) {
        issues.append(QJsonObject{{"id", qText(issue.id())},
            {"kind", raw(issue.kind)},
            {"path", qText(issue.path)},
            {"message", qText(issue.message)}});
    }
    QJsonObject counts;
    for (const auto &[kind, count] : summary.issueCounts) {
        counts.insert(raw(kind), static_cast<qint64>(count));
    }
    return QJsonObject{
        {"roots", roots},
        {"filesObserved", static_cast<qint64>(summary.filesObserved)},
        {"directoriesObserved", static_cast<qint64>(summary.directoriesObserved)},
        {"symbolicLinksSkipped", static_cast<qint64>(summary.symbolicLinksSkipped)},
        {"measuredBytes", static_cast<qint64>(summary.measuredBytes)},
        {"logicalBytes", static_cast<qint64>(summary.logicalBytes)},
        {"issues", issues},
        {"issueCounts", counts},
        {"issueCount", static_cast<qint64>(summary.issueCount())},
        {"duration", summary.duration},
    };
}

} // namespace

QJsonObject toJson(const Classification &classification)
{
    QJsonArray evidence;
    for (const auto &item : classification.evidence) {
        evidence.append(QJsonObject{{"kind", raw(item.kind)}, {"value", qText(item.value)}});
    }
    return QJsonObject{
        {"ruleID", qText(classification.ruleID)},
        {"category", raw(classification.category)},
        {"displayName", qText(classification.displayName)},
        {"owner", optionalText(classification.owner)},
        {"explanation", qText(classification.explanation)},
        {"whyLarge", qText(classification.whyLarge)},
        {"nextStep", qText(classification.nextStep)},
        {"risk", raw(classification.risk)},
        {"confidence", raw(classification.confidence)},
        {"level", raw(classification.level)},
        {"allowsFinderReveal", classification.allowsFinderReveal()},
        {"evidence", evidence},
        {"reviewPath", optionalText(classification.reviewPath)},
        {"reviewName", optionalText(classification.reviewName)},
        {"guidance", toJson(classification.guidance)},
    };
}

QJsonObject toJson(const ExplanationReport &report)
{
    QJsonValue volume(QJsonValue::Null);
    if (report.scan.volume) {
        volume = QJsonObject{
            {"totalBytes", static_cast<qint64>(report.scan.volume->totalBytes())},
            {"freeBytes", static_cast<qint64>(report.scan.volume->freeBytes())},
            {"usedBytes", static_cast<qint64>(report.scan.volume->usedBytes())},
        };
    }
    QJsonArray unreadable;
    for (const UnreadableArea &area : report.unreadableAreas) {
        unreadable.append(QJsonObject{
            {"path", QString::fromStdString(area.path)},
            {"name", QString::fromStdString(area.name)},
            {"sizeCommand", QString::fromStdString(area.sizeCommand)},
            {"command", area.command ? QJsonValue(QString::fromStdString(*area.command)) : QJsonValue()},
            {"refusals", static_cast<qint64>(area.refusals)},
        });
    }
    QJsonArray categories;
    for (const auto &category : report.categories) {
        QJsonArray items;
        for (const auto &item : category.items) {
            items.append(toJson(item));
        }
        categories.append(QJsonObject{
            {"id", qText(category.id())},
            {"category", raw(category.category)},
            {"title", qText(title(category.category, report.profile))},
            {"symbolName", qText(symbolName(category.category))},
            {"summary", qText(summary(category.category, report.profile))},
            {"measuredBytes", static_cast<qint64>(category.measuredBytes)},
            {"logicalBytes", static_cast<qint64>(category.logicalBytes)},
            {"items", items},
        });
    }
    return QJsonObject{
        {"createdAt", isoTime(report.createdAt)},
        {"isPartial", report.isPartial()},
        {"profile", raw(report.profile)},
        {"explainedBytes", static_cast<qint64>(report.explainedBytes)},
        {"genericBytes", static_cast<qint64>(report.genericBytes)},
        {"unclassifiedBytes", static_cast<qint64>(report.unclassifiedBytes)},
        {"scan",
            QJsonObject{
                {"measuredBytes", static_cast<qint64>(report.scan.measuredBytes)},
                {"logicalBytes", static_cast<qint64>(report.scan.logicalBytes)},
                {"volume", volume},
                {"summary", toJson(report.scan.summary)},
            }},
        {"categories", categories},
        {"unreadableAreas", unreadable},
    };
}

namespace
{

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A lone JSON value (a string, number, boolean or null) as JSON text.
QByteArray compact(const QJsonValue &value)
{
    QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void write(std::ostream &out, const QByteArray &bytes)
{
    out.write(bytes.constData(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void writeJson(const ExplanationReport &report, std::ostream &out)
{
    // The same document as toJson(report), written piece by piece: a report of thousands of items
    // never exists in memory twice more as a JSON tree and its text. Keys appear in the order
    // QJsonObject writes them (sorted), so both forms are byte for byte the same.
    const QJsonObject whole = [&] {
        ExplanationReport head;
        head.createdAt = report.createdAt;
        head.profile = report.profile;
        head.scan = report.scan;
        head.explainedBytes = report.explainedBytes;
        head.genericBytes = report.genericBytes;
        head.unclassifiedBytes = report.unclassifiedBytes;
        head.unreadableAreas = report.unreadableAreas;
        return toJson(head);
    }();
    out << "{\"categories\":[";
    for (std::size_t index = 0; index < report.categories.size(); ++index) {
        const CategorySummary &category = report.categories[index];
        out << (index == 0 ? "{" : ",{");
        out << "\"category\":";
        write(out, compact(QJsonValue(raw(category.category))));
        out << ",\"id\":";
        write(out, compact(QJsonValue(qText(category.id()))));
        out << ",\"items\":[";
        for (std::size_t item = 0; item < category.items.size(); ++item) {
            if (item > 0) {
                out << ',';
            }
            write(out, compact(toJson(category.items[item])));
        }
        out << "],\"logicalBytes\":" << category.logicalBytes;
        out << ",\"measuredBytes\":" << category.measuredBytes;
        out << ",\"summary\":";
        write(out, compact(QJsonValue(qText(summary(category.category, report.profile)))));
        out << ",\"symbolName\":";
        write(out, compact(QJsonValue(qText(symbolName(category.category)))));
        out << ",\"title\":";
        write(out, compact(QJsonValue(qText(title(category.category, report.profile)))));
        out << '}';
    }
    out << ']';
    // The remaining keys all sort after "categories".
    QByteArray rest = compact(whole);
    const qsizetype after = rest.indexOf("],") + 1; // the empty categories array of `whole`
    write(out, rest.mid(after));
    out << '\n';
}

std::string jsonLine(const QJsonObject &object)
{
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    bytes.append('\n');
    return bytes.toStdString();
}

} // namespace lumidor
