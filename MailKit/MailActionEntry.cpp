/*
 * Converts an entry to and from JSON through one table of keys and members that reading and
 * writing share, so a field added there takes part in both. The time is kept as text and parsed
 * only when datum() is called.
 */
#include "MailKit/MailActionEntry.h"

#include "common/Dates.h"
#include "common/JsonFields.h"

namespace tavrin::mail {

std::optional<QDateTime> MailActionEntry::datum() const
{
    return dates::parseIso8601(zeit);
}

namespace {

// A changed key no longer matches JSON that was written under the old one.
constexpr auto mailActionEntryFields = json::fields<MailActionEntry>(
    json::field(u"id", &MailActionEntry::id), json::field(u"zeit", &MailActionEntry::zeit),
    json::field(u"konto", &MailActionEntry::konto), json::field(u"uid", &MailActionEntry::uid),
    json::field(u"aktion", &MailActionEntry::aktion), json::field(u"warUngelesen", &MailActionEntry::warUngelesen),
    json::field(u"imEingang", &MailActionEntry::imEingang), json::field(u"labels", &MailActionEntry::labels),
    json::field(u"msgid", &MailActionEntry::msgid), json::field(u"zurueck", &MailActionEntry::zurueck),
    json::field(u"abgebrochen", &MailActionEntry::abgebrochen), json::field(u"gruppe", &MailActionEntry::gruppe));

} // namespace

MailActionEntry MailActionEntry::fromJson(const QJsonValue& value)
{
    return mailActionEntryFields.read(value);
}

QJsonObject MailActionEntry::toJson() const
{
    return mailActionEntryFields.write(*this);
}

} // namespace tavrin::mail
