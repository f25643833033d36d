/*
 * Copies mail headers field by field into cache rows and back, with the bucket kept as its enum
 * name. A field added to one direction only would be lost on the round trip.
 */
#include "Tavrin/Mail/MailCacheRows.h"

#include "common/EnumText.h"

namespace tavrin::MailCacheRows {

MailHeaderCache::Row rowOf(const mail::MailKopf& kopf)
{
    return {.konto = kopf.konto,
            .uid = kopf.uid,
            .von = kopf.von,
            .name = kopf.name,
            .betreff = kopf.betreff,
            .datum = kopf.datum,
            .ungelesen = kopf.ungelesen,
            .topf = enumToString(kopf.topf),
            .geld = kopf.geld,
            .eigene = kopf.eigene,
            .bekannt = kopf.bekannt,
            .thread = kopf.thread};
}

mail::MailKopf headerOf(const MailHeaderCache::Row& row)
{
    mail::MailKopf kopf;
    kopf.konto = row.konto;
    kopf.uid = row.uid;
    kopf.von = row.von;
    kopf.name = row.name;
    kopf.betreff = row.betreff;
    kopf.datum = row.datum;
    kopf.ungelesen = row.ungelesen;
    kopf.eigene = row.eigene;
    kopf.bekannt = row.bekannt;
    kopf.thread = row.thread;
    kopf.topf = enumFromString<mail::Topf>(row.topf).value_or(mail::Topf::hinweis);
    kopf.geld = row.geld;
    return kopf;
}

MailHeaderCache cacheOf(const QString& konto, const QString& address, const QDateTime& at,
                        std::span<const mail::MailKopf> koepfe)
{
    // The record is always marked as open to agents, so whether an account may be cached at all
    // has to be settled before this is called.
    MailHeaderCache cache{.konto = konto, .address = address, .at = at, .agentsAllowed = true, .rows = {}};
    // The headers may mix several accounts, and only those of `konto` are taken. If none match,
    // the record is still returned, with no rows.
    for (const mail::MailKopf& kopf : koepfe)
        if (kopf.konto == konto)
            cache.rows.push_back(rowOf(kopf));
    return cache;
}

} // namespace tavrin::MailCacheRows
