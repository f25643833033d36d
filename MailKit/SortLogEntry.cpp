/*
 * Converts a log entry to and from its JSON line. The keys used by fromJson and toJson have to
 * stay the same, or lines already in the log no longer load and are skipped by SortLog.
 */
#include "MailKit/SortLogEntry.h"

#include "common/Json.h"

#include <QJsonDocument>

namespace tavrin::mail {

SortLogEntry SortLogEntry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    SortLogEntry entry;
    entry.lauf = reader.required<QString>(QStringLiteral("lauf"));
    entry.zeit = reader.required<QString>(QStringLiteral("zeit"));
    entry.konto = reader.required<QString>(QStringLiteral("konto"));
    entry.uid = reader.required<qint64>(QStringLiteral("uid"));
    entry.label = reader.required<QString>(QStringLiteral("label"));
    // An absent flag stays empty, and an empty optional compared with true gives false, so a line
    // with neither flag is a sort line.
    entry.zurueck = reader.optional<bool>(QStringLiteral("zurueck"));
    entry.abgebrochen = reader.optional<bool>(QStringLiteral("abgebrochen"));
    return entry;
}

QJsonObject SortLogEntry::toJson() const
{
    json::ObjectWriter writer;
    writer.set(QStringLiteral("lauf"), lauf)
        .set(QStringLiteral("zeit"), zeit)
        .set(QStringLiteral("konto"), konto)
        .set(QStringLiteral("uid"), uid)
        .set(QStringLiteral("label"), label);
    // Only ever written when set; unset is absent, never false.
    if (isUndoMarker())
        writer.set(QStringLiteral("zurueck"), true);
    if (isAbort())
        writer.set(QStringLiteral("abgebrochen"), true);
    return writer.object();
}

QByteArray SortLogEntry::toLine() const
{
    // QJsonObject keeps its keys sorted; a slash occurs only inside strings.
    QByteArray line = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    // Replacing on the finished bytes is enough: a label "A/B" is written as "A\/B", and a JSON
    // parser reads both as the same text.
    line.replace("/", "\\/");
    return line;
}

} // namespace tavrin::mail
