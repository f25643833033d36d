#include "MailKit/MailReader.h"

#include "MailKit/ImapSession.h"
#include "MailKit/InboxRules.h"
#include "MailKit/MailPatterns.h"
#include "MailKit/MailText.h"
#include "MailKit/SortRules.h"
#include "common/Dates.h"

#include <QRegularExpression>

#include <mutex>

namespace tavrin::mail::MailReader {

namespace {

using Item = ImapClient::Item;
using Kind = ImapClient::Item::Kind;

constexpr qsizetype kFetchPiece = 500;
const QStringList kKategorien = {QStringLiteral("promotions"), QStringLiteral("social"), QStringLiteral("forums"),
                                 QStringLiteral("updates")};

const QRegularExpression& faltung()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("\\r?\\n[ \\t]+"));
    return pattern;
}

// One compiled pattern per header name, built on first use and kept for the process. Only
// blanks may stand between the colon and the value: an empty field must not read the next line.
QRegularExpression headerPattern(const QString& name)
{
    static std::mutex lock;
    static QHash<QString, QRegularExpression> cache;
    const std::lock_guard guard(lock);
    auto found = cache.constFind(name);
    if (found == cache.constEnd())
        found = cache.insert(
            name,
            compileMailPattern(QLatin1Char('^') + QRegularExpression::escape(name) + QStringLiteral(":[ \\t]*(.*)$"),
                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption));
    return *found;
}

// The last `count` elements.
QList<qint64> lastOf(const QList<qint64>& uids, qsizetype count)
{
    return uids.size() > count ? uids.mid(uids.size() - count) : uids;
}

QString firstAddress(const QList<ImapAddress>& addresses)
{
    return addresses.isEmpty() ? QString() : addresses.first().address;
}

bool isOwners(const ImapAddress& entry, const MailProfile& profile)
{
    return profile.addresses.contains(entry.address.toLower());
}

QString cleanedName(const std::optional<ImapEnvelope>& envelope)
{
    if (!envelope || envelope->from.isEmpty())
        return {};
    return sauber(envelope->from.first().name, 40);
}

QString cleanedSubject(const std::optional<ImapEnvelope>& envelope)
{
    return ohneCodes(sauber(envelope ? envelope->subject.value_or(QString()) : QString(), 90));
}

bool isBulk(const QString& headers)
{
    if (!kopfWert(headers, QStringLiteral("list-unsubscribe")).isEmpty()
        || !kopfWert(headers, QStringLiteral("list-id")).isEmpty())
        return true;
    const QString precedence = kopfWert(headers, QStringLiteral("precedence")).toLower();
    return precedence == QLatin1String("bulk") || precedence == QLatin1String("list")
        || precedence == QLatin1String("junk");
}

bool isAutomatic(const QString& headers)
{
    const QString submitted = kopfWert(headers, QStringLiteral("auto-submitted")).toLower();
    if (!submitted.isEmpty() && submitted != QLatin1String("no"))
        return true;
    const QStringList& names = kopfNamen();
    return std::any_of(names.end() - 7, names.end(),
                       [&](const QString& marker) { return !kopfWert(headers, marker).isEmpty(); });
}

// The owner's sent mail of the last year: the newest sent time per thread and whom he wrote to.
void readSentMail(ImapClient& client, const MailProfile& profile, QHash<QString, QDateTime>& zuletzt,
                  QSet<QString>& kontakte)
{
    const QList<qint64> sent = lastOf(client.treffer(QStringLiteral("from:me -in:drafts newer_than:365d")),
                                      maxGesendet);
    const auto rows = client.fetch(sent,
                                   {Item::of(Kind::Uid), Item::of(Kind::Thread), Item::of(Kind::InternalDate),
                                    Item::of(Kind::Envelope),
                                    Item::headers({QStringLiteral("authentication-results")})},
                                   kFetchPiece);
    for (const ImapFetchRow& row : rows) {
        const QString von = row.envelope ? firstAddress(row.envelope->from) : QString();
        if (!fennoHatGeschrieben(von, kopfWert(row.headers, QStringLiteral("authentication-results")), profile))
            continue;
        if (row.thread && row.internalDate) {
            auto& newest = zuletzt[*row.thread];
            if (!newest.isValid() || *row.internalDate > newest)
                newest = *row.internalDate;
        }
        if (row.envelope)
            for (const QList<ImapAddress>* list : {&row.envelope->to, &row.envelope->cc})
                for (const ImapAddress& entry : *list)
                    kontakte.insert(entry.address.toLower());
    }
}

} // namespace

const QStringList& kopfNamen()
{
    static const QStringList names = {QStringLiteral("list-unsubscribe"),
                                      QStringLiteral("list-id"),
                                      QStringLiteral("precedence"),
                                      QStringLiteral("auto-submitted"),
                                      QStringLiteral("authentication-results"),
                                      QStringLiteral("feedback-id"),
                                      QStringLiteral("x-auto-response-suppress"),
                                      QStringLiteral("x-campaign"),
                                      QStringLiteral("x-mailgun-sid"),
                                      QStringLiteral("x-sg-eid"),
                                      QStringLiteral("x-sfmc-stack"),
                                      QStringLiteral("x-ses-outgoing")};
    return names;
}

QString kopfWert(const QString& headers, const QString& name)
{
    QString unfolded = headers;
    unfolded.replace(faltung(), QStringLiteral(" "));
    const auto match = headerPattern(name).match(unfolded);
    if (!match.hasMatch() || match.capturedStart(1) < 0)
        return {};
    return match.captured(1).trimmed();
}

bool hatAnhang(const MailBodyNodePtr& node)
{
    if (!node)
        return false;
    if (node->disposition == QStringLiteral("attachment") || node->type == QLatin1String("application/pdf")
        || node->type == QLatin1String("text/calendar"))
        return true;
    return std::any_of(node->childNodes.begin(), node->childNodes.end(),
                       [](const MailBodyNodePtr& child) { return hatAnhang(child); });
}

bool listeEigen(const QString& listId, const MailProfile& profile)
{
    const QString lower = listId.toLower();
    return std::any_of(profile.homeDomains.begin(), profile.homeDomains.end(),
                       [&](const QString& domain) { return lower.contains(domain); });
}

bool fennoHatGeschrieben(const QString& von, const QString& pruefung, const MailProfile& profile)
{
    return !eigenerAbsenderGeprueft(von, pruefung, profile);
}

MailKopf kopf(const ImapFetchRow& row, const QString& konto, const MailProfile& profile,
              const std::optional<QString>& kategorie, const QHash<QString, QDateTime>& zuletzt,
              const QSet<QString>& kontakte)
{
    const QString von = row.envelope ? firstAddress(row.envelope->from) : QString();
    const QString lowerVon = von.toLower();
    const QString& headers = row.headers;
    MailKopf record;
    record.konto = konto;
    record.uid = row.uid;
    record.von = von;
    record.name = cleanedName(row.envelope);
    record.betreff = cleanedSubject(row.envelope);
    record.datum = row.internalDate.value_or(dates::now());
    record.ungelesen = !row.flags.contains(QStringLiteral("\\Seen"));
    record.bulk = isBulk(headers);
    record.autoGesendet = isAutomatic(headers);
    record.kategorie = kategorie.value_or(QStringLiteral("primary"));
    record.thread = row.thread.value_or(QString());
    const auto newestSent = zuletzt.constFind(record.thread);
    record.beantwortet = newestSent != zuletzt.constEnd() && *newestSent > record.datum;
    record.imVerlauf = newestSent != zuletzt.constEnd();
    record.eigene = profile.addresses.contains(lowerVon)
        || (profile.services && lowerVon.endsWith(QLatin1Char('@') + profile.services->domain));
    if (row.envelope) {
        const auto owners = [&](const ImapAddress& entry) { return isOwners(entry, profile); };
        const auto& to = row.envelope->to;
        const auto& cc = row.envelope->cc;
        record.nurCc = std::none_of(to.begin(), to.end(), owners) && std::any_of(cc.begin(), cc.end(), owners);
        record.msgid = row.envelope->messageId;
        if (!row.envelope->replyTo.isEmpty() && !isOwners(row.envelope->replyTo.first(), profile))
            record.antwortAn = row.envelope->replyTo.first().address;
    }
    record.bekannt = kontakte.contains(lowerVon);
    record.listeEigen = listeEigen(kopfWert(headers, QStringLiteral("list-id")), profile);
    record.anhang = hatAnhang(row.body);
    record.labels = row.labels;
    if (profile.services)
        record.harniskArt = kopfWert(headers, profile.services->routineHeader);
    record.pruefung = kopfWert(headers, QStringLiteral("authentication-results"));
    const Einordnung einordnung = einordnen(record);
    record.topf = einordnung.topf;
    record.geld = einordnung.geld;
    return record;
}

KontoStand kontoLesen(ImapClient& client, const QString& konto, const MailProfile& profile, int tage)
{
    KontoStand stand;
    stand.konto = konto;
    std::tie(stand.eingang, stand.ungelesen) = client.status(QStringLiteral("INBOX"));
    client.alleOeffnen();
    const QString age = QStringLiteral("newer_than:") + QString::number(tage) + QLatin1Char('d');
    const QList<qint64> inbox = lastOf(client.treffer(QStringLiteral("in:inbox ") + age), maxKoepfe);
    QHash<qint64, QString> kategorien;
    for (const QString& kategorie : kKategorien)
        for (const qint64 uid :
             client.treffer(QStringLiteral("in:inbox category:") + kategorie + QLatin1Char(' ') + age))
            kategorien.insert(uid, kategorie);
    QHash<QString, QDateTime> zuletzt;
    QSet<QString> kontakte;
    readSentMail(client, profile, zuletzt, kontakte);
    QStringList names = kopfNamen();
    if (profile.services)
        names.append(profile.services->routineHeader);
    const auto rows = client.fetch(inbox,
                                   {Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Envelope),
                                    Item::of(Kind::Thread), Item::of(Kind::InternalDate), Item::of(Kind::Labels),
                                    Item::of(Kind::Structure), Item::headers(names)},
                                   kFetchPiece);
    for (const ImapFetchRow& row : rows) {
        const auto kategorie = kategorien.constFind(row.uid);
        stand.koepfe.append(kopf(row, konto, profile,
                                 kategorie == kategorien.constEnd() ? std::nullopt : std::optional<QString>(*kategorie),
                                 zuletzt, kontakte));
    }
    stand.unlesbar = client.unreadable();
    return stand;
}

void pruefen(const MailZugang& zugang, const ImapTransportFactory& connect, std::stop_token stop)
{
    withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop),
                    [](ImapClient& client) { client.alleOeffnen(); });
}

KontoStand kontoLesen(const MailZugang& zugang, const MailProfile& profile, int tage,
                      const ImapTransportFactory& connect, std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop),
                           [&](ImapClient& client) { return kontoLesen(client, zugang.konto, profile, tage); });
}

QList<MailTreffer> suche(const MailZugang& zugang, const QString& query, qsizetype max,
                         const ImapTransportFactory& connect, std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        const QList<qint64> uids = lastOf(client.treffer(query), std::max<qsizetype>(max, 0));
        QList<MailTreffer> hits;
        if (uids.isEmpty())
            return hits;
        const auto rows = client.fetch(
            uids, {Item::of(Kind::Uid), Item::of(Kind::Envelope), Item::of(Kind::InternalDate)}, kFetchPiece);
        for (const ImapFetchRow& row : rows)
            hits.append({zugang.konto, row.uid, row.envelope ? firstAddress(row.envelope->from) : QString(),
                         cleanedName(row.envelope), cleanedSubject(row.envelope),
                         row.internalDate.value_or(dates::now())});
        std::stable_sort(hits.begin(), hits.end(),
                         [](const MailTreffer& a, const MailTreffer& b) { return a.datum > b.datum; });
        return hits;
    });
}

} // namespace tavrin::mail::MailReader
