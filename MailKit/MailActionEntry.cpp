#include "MailKit/MailActionEntry.h"

#include "common/Dates.h"
#include "common/Json.h"

namespace tavrin::mail {

std::optional<QDateTime> MailActionEntry::datum() const
{
    return dates::parseIso8601(zeit);
}

MailActionEntry MailActionEntry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    MailActionEntry entry;
    entry.id = reader.required<QString>(QStringLiteral("id"));
    entry.zeit = reader.required<QString>(QStringLiteral("zeit"));
    entry.konto = reader.required<QString>(QStringLiteral("konto"));
    entry.uid = reader.required<qint64>(QStringLiteral("uid"));
    entry.aktion = reader.required<MailAktion>(QStringLiteral("aktion"));
    entry.warUngelesen = reader.required<bool>(QStringLiteral("warUngelesen"));
    entry.imEingang = reader.required<bool>(QStringLiteral("imEingang"));
    const auto labels = reader.required<std::vector<QString>>(QStringLiteral("labels"));
    entry.labels = QStringList(labels.begin(), labels.end());
    entry.msgid = reader.optional<QString>(QStringLiteral("msgid"));
    entry.zurueck = reader.optional<bool>(QStringLiteral("zurueck"));
    entry.abgebrochen = reader.optional<bool>(QStringLiteral("abgebrochen"));
    entry.gruppe = reader.optional<QString>(QStringLiteral("gruppe"));
    return entry;
}

QJsonObject MailActionEntry::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("zeit"), zeit)
        .set(QStringLiteral("konto"), konto)
        .set(QStringLiteral("uid"), uid)
        .set(QStringLiteral("aktion"), aktion)
        .set(QStringLiteral("warUngelesen"), warUngelesen)
        .set(QStringLiteral("imEingang"), imEingang)
        .set(QStringLiteral("labels"), std::vector<QString>(labels.begin(), labels.end()))
        .set(QStringLiteral("msgid"), msgid)
        .set(QStringLiteral("zurueck"), zurueck)
        .set(QStringLiteral("abgebrochen"), abgebrochen)
        .set(QStringLiteral("gruppe"), gruppe)
        .object();
}

} // namespace tavrin::mail
