/*
 * Turns IMAP fetch rows into header records, search hits, conversations, full texts and reply
 * data, and stores reply drafts. Each operation that takes a MailZugang runs its work as a lambda
 * inside one withImapSession() call, and those that search or fetch open All Mail first, because
 * UIDs hold only for the opened mailbox. kontoLesen() collects categories, sent times and contacts
 * before it builds any record, since kopf() needs them to fill the record that the triage rules
 * then classify. Rows may lack an envelope, date, thread or source, and each use handles that
 * case.
 */
#include "MailKit/MailReader.h"

#include "MailKit/HeaderFields.h"
#include "MailKit/ImapError.h"
#include "MailKit/ImapSession.h"
#include "MailKit/InboxRules.h"
#include "MailKit/MailPatterns.h"
#include "MailKit/MailText.h"
#include "MailKit/MailTextDecoding.h"
#include "MailKit/SortRules.h"
#include "common/Dates.h"

#include <QRegularExpression>

namespace tavrin::mail::MailReader {

namespace {

using Item = ImapClient::Item;
using Kind = ImapClient::Item::Kind;

// The piece size given to most fetches. faden() passes 5 instead, because each of its rows can
// carry up to 1 MiB of source.
constexpr qsizetype kFetchPiece = 500;
// The order matters: kontoLesen() asks for them in turn, and a later category replaces an earlier
// one for the same UID.
const QStringList kKategorien = {QStringLiteral("promotions"), QStringLiteral("social"), QStringLiteral("forums"),
                                 QStringLiteral("updates")};

// The last `count` elements.
QList<qint64> lastOf(const QList<qint64>& uids, qsizetype count)
{
    // With 3200 UIDs and a count of 3000 the result starts at index 200. A count of 0 gives an
    // empty list.
    return uids.size() > count ? uids.mid(uids.size() - count) : uids;
}

// An empty list gives an empty string, so callers need no check of their own.
QString firstAddress(const QList<ImapAddress>& addresses)
{
    return addresses.isEmpty() ? QString() : addresses.first().address;
}

// Only the mail's address is lower-cased here; this relies on the profile holding lower-case
// addresses.
bool isOwners(const ImapAddress& entry, const MailProfile& profile)
{
    return profile.addresses.contains(entry.address.toLower());
}

// The limit is 40 for records and search hits, while conversation heads ask for 60. A missing
// envelope or sender gives an empty name.
QString cleanedName(const std::optional<ImapEnvelope>& envelope, qsizetype limit = 40)
{
    if (!envelope || envelope->from.isEmpty())
        return {};
    return sauber(envelope->from.first().name, limit);
}

QString cleanedSubject(const std::optional<ImapEnvelope>& envelope)
{
    return ohneCodes(sauber(envelope ? envelope->subject.value_or(QString()) : QString(), 90));
}

bool isBulk(const HeaderFields& headers)
{
    // One filled list header is enough; the Precedence value is only looked at when both are
    // missing or empty.
    if (!headers.value(u"list-unsubscribe").isEmpty() || !headers.value(u"list-id").isEmpty())
        return true;
    const QString precedence = headers.value(u"precedence").toLower();
    return precedence == QLatin1String("bulk") || precedence == QLatin1String("list")
        || precedence == QLatin1String("junk");
}

bool isAutomatic(const HeaderFields& headers)
{
    const QString submitted = headers.value(u"auto-submitted").toLower();
    // "no" is the value for mail written by a person, so any other non-empty value, such as
    // "auto-replied", counts as automatic.
    if (!submitted.isEmpty() && submitted != QLatin1String("no"))
        return true;
    const QStringList& names = kopfNamen();
    // Relies on the order in kopfNamen(): the last seven of its twelve names, from "feedback-id"
    // on, are the markers. One filled marker is enough.
    return std::any_of(names.end() - 7, names.end(),
                       [&](const QString& marker) { return !headers.value(marker).isEmpty(); });
}

// The owner's sent mail of the last year: the newest sent time per thread and whom he wrote to.
void readSentMail(ImapClient& client, const MailProfile& profile, QHash<QString, QDateTime>& zuletzt,
                  QSet<QString>& kontakte)
{
    // The search covers a fixed year, whatever number of days kontoLesen() was given for the
    // Inbox.
    const QList<qint64> sent = lastOf(client.treffer(QStringLiteral("from:me -in:drafts newer_than:365d")),
                                      maxGesendet);
    const auto rows = client.fetch(sent,
                                   {Item::of(Kind::Uid), Item::of(Kind::Thread), Item::of(Kind::InternalDate),
                                    Item::of(Kind::Envelope),
                                    Item::headers({QStringLiteral("authentication-results")})},
                                   kFetchPiece);
    for (const ImapFetchRow& row : rows) {
        const QString von = row.envelope ? firstAddress(row.envelope->from) : QString();
        // "from:me" can also find mail that one of his services sent under his address. Counting
        // it would mark threads as answered and recipients as known although he wrote nothing
        // himself.
        if (!fennoHatGeschrieben(von, kopfWert(row.headers, QStringLiteral("authentication-results")), profile))
            continue;
        if (row.thread && row.internalDate) {
            // The lookup creates an invalid time for a new thread, which the next check replaces.
            // Later rows only win with a newer time, so the order of the rows does not matter.
            auto& newest = zuletzt[*row.thread];
            if (!newest.isValid() || *row.internalDate > newest)
                newest = *row.internalDate;
        }
        // Recipients are stored in lower case because kopf() looks senders up that way.
        if (row.envelope)
            for (const QList<ImapAddress>* list : {&row.envelope->to, &row.envelope->cc})
                for (const ImapAddress& entry : *list)
                    kontakte.insert(entry.address.toLower());
    }
}

// Matches one message id with its angle brackets. The field name and the blanks between ids lie
// outside the brackets, so the header block can be searched as it comes.
const QRegularExpression& idMuster()
{
    static const QRegularExpression pattern = compileMailPattern(QStringLiteral("<[^>\\s]+>"));
    return pattern;
}

bool isDraft(const ImapFetchRow& row)
{
    return row.flags.contains(QStringLiteral("\\Draft"));
}

MailFadenKopf fadenKopf(const ImapFetchRow& row)
{
    MailFadenKopf head;
    head.uid = row.uid;
    head.von = cleanedName(row.envelope, 60);
    // A mail without a date gets the epoch and so sorts to the front of the oldest-first
    // conversation. kopf() and suche() use the current time instead.
    head.datum = row.internalDate.value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    head.ungelesen = !row.flags.contains(QStringLiteral("\\Seen"));
    // All Mail also holds archived mail, so the label is what tells whether this one is still in
    // the Inbox.
    head.imEingang = row.labels.contains(QStringLiteral("\\Inbox"));
    return head;
}

// The UIDs of the conversation of `uid`, on a client with All Mail open.
QList<qint64> fadenUids(ImapClient& client, qint64 uid)
{
    // This fetch only learns the thread. No row means that the UID does not exist in All Mail.
    const auto rows = client.fetch({uid}, {Item::of(Kind::Uid), Item::of(Kind::Thread)}, kFetchPiece);
    if (rows.isEmpty())
        throw ImapError::notFound();
    // Without a thread, or when the thread search finds nothing, the mail counts as a conversation
    // of one.
    if (!rows.first().thread)
        return {uid};
    const QList<qint64> thread = client.sucheNachFaden(*rows.first().thread);
    return thread.isEmpty() ? QList<qint64>{uid} : thread;
}

// The lower-cased last piece after "@" (the whole text without one); absent for no pieces.
std::optional<QString> domainOf(const QString& address)
{
    const QStringList pieces = address.toLower().split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? std::nullopt : std::optional<QString>(pieces.last());
}

} // namespace

// The order is part of the contract: isAutomatic() takes the last seven entries as markers. A new
// marker goes at the end together with a larger count there; any other name goes before
// "feedback-id".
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
    // Parses the whole block for one value. kopf() reads several fields and therefore keeps one
    // HeaderFields object.
    return HeaderFields(headers).value(name);
}

// Searches the part tree depth first and stops at the first match. A missing node holds nothing,
// so a mail without a body structure has no attachment. An inline image without the attachment
// mark does not count.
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
    // Home domains are lower case, so the value is lowered to match. With the home domain
    // example.org, "<team.example.org>" belongs to the owner. Without home domains the answer is
    // false.
    const QString lower = listId.toLower();
    return std::any_of(profile.homeDomains.begin(), profile.homeDomains.end(),
                       [&](const QString& domain) { return lower.contains(domain); });
}

bool fennoHatGeschrieben(const QString& von, const QString& pruefung, const MailProfile& profile)
{
    // The check asks whether the mail is proven to come from a service. Lack of proof therefore
    // counts as written by the owner.
    return !eigenerAbsenderGeprueft(von, pruefung, profile);
}

// Expects `zuletzt` keyed by thread and `kontakte` in lower case, as readSentMail() fills them.
// The fields are filled first and classified last.
MailKopf kopf(const ImapFetchRow& row, const QString& konto, const MailProfile& profile,
              const std::optional<QString>& kategorie, const QHash<QString, QDateTime>& zuletzt,
              const QSet<QString>& kontakte)
{
    const QString von = row.envelope ? firstAddress(row.envelope->from) : QString();
    const QString lowerVon = von.toLower();
    const HeaderFields headers(row.headers);
    MailKopf record;
    record.konto = konto;
    record.uid = row.uid;
    record.von = von;
    record.name = cleanedName(row.envelope);
    record.betreff = cleanedSubject(row.envelope);
    // A mail without a date counts as arriving now, so it is among the newest and a sent mail from
    // the past does not make it answered.
    record.datum = row.internalDate.value_or(dates::now());
    record.ungelesen = !row.flags.contains(QStringLiteral("\\Seen"));
    record.bulk = isBulk(headers);
    record.autoGesendet = isAutomatic(headers);
    record.kategorie = kategorie.value_or(QStringLiteral("primary"));
    record.thread = row.thread.value_or(QString());
    const auto newestSent = zuletzt.constFind(record.thread);
    // Only a sent mail later than this one answers it. For a mail of 10:00, a newest sent time of
    // 9:00 sets just `imVerlauf`, while 11:00 sets `beantwortet` as well.
    record.beantwortet = newestSent != zuletzt.constEnd() && *newestSent > record.datum;
    record.imVerlauf = newestSent != zuletzt.constEnd();
    // Besides the account addresses, each sender directly at the service domain is the owner's
    // own. The "@" keeps its subdomains out.
    record.eigene = profile.addresses.contains(lowerVon)
        || (profile.services && lowerVon.endsWith(QLatin1Char('@') + profile.services->domain));
    if (row.envelope) {
        const auto owners = [&](const ImapAddress& entry) { return isOwners(entry, profile); };
        const auto& to = row.envelope->to;
        const auto& cc = row.envelope->cc;
        // Both halves are needed: a mail that names the owner in neither list, as with a blind
        // copy, is not a Cc mail.
        record.nurCc = std::none_of(to.begin(), to.end(), owners) && std::any_of(cc.begin(), cc.end(), owners);
        record.msgid = row.envelope->messageId;
        // `antwortAn` stays empty when the first reply address is the owner's own, so a filled
        // value points to someone else.
        if (!row.envelope->replyTo.isEmpty() && !isOwners(row.envelope->replyTo.first(), profile))
            record.antwortAn = row.envelope->replyTo.first().address;
    }
    record.bekannt = kontakte.contains(lowerVon);
    record.listeEigen = listeEigen(headers.value(u"list-id"), profile);
    record.anhang = hatAnhang(row.body);
    record.labels = row.labels;
    // The field can only be found because kontoLesen() adds its name to the fetched headers under
    // the same condition.
    if (profile.services)
        record.harniskArt = headers.value(profile.services->routineHeader);
    record.pruefung = headers.value(u"authentication-results");
    // Has to stay behind the assignments above, because the rules judge the record as it is at
    // this moment. The defaults of `topf` and `geld` are replaced right after.
    const Classification classification = einordnen(record);
    record.topf = classification.topf;
    record.geld = classification.geld;
    return record;
}

KontoStand kontoLesen(ImapClient& client, const QString& konto, const MailProfile& profile, int tage)
{
    KontoStand stand;
    stand.konto = konto;
    // These counts cover the whole Inbox, while the records below are limited by `tage` and
    // maxKoepfe. The two can differ.
    std::tie(stand.eingang, stand.ungelesen) = client.status(QStringLiteral("INBOX"));
    client.alleOeffnen();
    // 30 days give "newer_than:30d". The Inbox search and the category searches share this text,
    // so they cover the same span.
    const QString age = QStringLiteral("newer_than:") + QString::number(tage) + QLatin1Char('d');
    const QList<qint64> inbox = lastOf(client.treffer(QStringLiteral("in:inbox ") + age), maxKoepfe);
    // Fetched mails do not carry their category here, so each category is searched by itself and
    // noted per UID. UIDs cut off by maxKoepfe may be in the map too and are not looked up.
    QHash<qint64, QString> kategorien;
    for (const QString& kategorie : kKategorien)
        for (const qint64 uid :
             client.treffer(QStringLiteral("in:inbox category:") + kategorie + QLatin1Char(' ') + age))
            kategorien.insert(uid, kategorie);
    QHash<QString, QDateTime> zuletzt;
    QSet<QString> kontakte;
    // Must run before the loop over the rows, as each record is compared with the sent times and
    // contacts.
    readSentMail(client, profile, zuletzt, kontakte);
    // A copy, because the routine header must not get into the shared list, where it would shift
    // the last seven entries.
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
        // A UID found in no category search passes no category, which kopf() turns into "primary".
        stand.koepfe.append(kopf(row, konto, profile,
                                 kategorie == kategorien.constEnd() ? std::nullopt : std::optional<QString>(*kategorie),
                                 zuletzt, kontakte));
    }
    // Read after the last fetch, so that the value takes in the whole run.
    stand.unlesbar = client.unreadable();
    return stand;
}

void pruefen(const MailZugang& zugang, const ImapTransportFactory& connect, std::stop_token stop)
{
    // The session does the login, so the lambda only has to open All Mail, and a failure of either
    // reaches the caller.
    withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop),
                    [](ImapClient& client) { client.alleOeffnen(); });
}

KontoStand kontoLesen(const MailZugang& zugang, const MailProfile& profile, int tage,
                      const ImapTransportFactory& connect, std::stop_token stop)
{
    // The lambda calls the overload for a client that is already logged in, so both ways in share
    // one reading path.
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop),
                           [&](ImapClient& client) { return kontoLesen(client, zugang.konto, profile, tage); });
}

QList<MailTreffer> suche(const MailZugang& zugang, const QString& query, qsizetype max,
                         const ImapTransportFactory& connect, std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        // A negative `max` becomes 0, which leaves no UIDs and ends in an empty answer without a
        // fetch.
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
        // The rows come in the client's order, so the newest-first order is made here; hits with
        // equal dates keep their row order.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const MailTreffer& a, const MailTreffer& b) { return a.datum > b.datum; });
        return hits;
    });
}

MailVolltext volltext(const MimeMessage& message)
{
    // Extracted once and used twice: the shown text is defused and capped at 20000, while the
    // prompt is built from the body, subject and sender as parsed, not from the shortened fields.
    const QString body = message.klartext();
    MailVolltext result;
    result.von = sauber(message.von, 200);
    result.an = sauber(message.an, 300);
    result.betreff = ohneCodes(sauber(message.betreff, 200));
    result.datum = sauber(message.datum, 60);
    result.messageId = message.messageId;
    result.text = entschaerfen(body, 20000);
    result.prompt = antwortPrompt(message.betreff, message.von, body);
    result.anhaenge = message.anhaenge;
    return result;
}

MailVolltext lesen(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect, std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        const auto rows = client.fetch({uid}, {Item::of(Kind::Uid), Item::source(maxQuelle)}, kFetchPiece);
        // Besides an unknown UID, a row that came without its source also counts as not found.
        if (rows.isEmpty() || !rows.first().source)
            throw ImapError::notFound();
        return volltext(MimeMessage::fromRaw(*rows.first().source));
    });
}

QList<MailFadenKopf> fadenKoepfe(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                                 std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        // Heads carry no source, so the whole conversation is read here without the limit that
        // faden() sets.
        const auto rows = client.fetch(fadenUids(client, uid),
                                       {Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Labels),
                                        Item::of(Kind::InternalDate), Item::of(Kind::Envelope)},
                                       kFetchPiece);
        QList<MailFadenKopf> heads;
        for (const ImapFetchRow& row : rows)
            if (!isDraft(row))
                heads.append(fadenKopf(row));
        // Sorted by date because the search answer need not follow the time of the mails. Equal
        // dates keep their row order.
        std::stable_sort(heads.begin(), heads.end(),
                         [](const MailFadenKopf& a, const MailFadenKopf& b) { return a.datum < b.datum; });
        return heads;
    });
}

QList<MailFadenEintrag> faden(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                              std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        // The limit is applied before the fetch, so at most 25 sources of up to 1 MiB each are
        // loaded.
        const QList<qint64> uids = lastOf(fadenUids(client, uid), maxFaden);
        // The small piece size of 5 keeps one piece to about 5 MiB of source.
        const auto rows = client.fetch(uids,
                                       {Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Labels),
                                        Item::of(Kind::InternalDate), Item::of(Kind::Envelope),
                                        Item::source(maxFadenQuelle)},
                                       5);
        QList<MailFadenEintrag> entries;
        for (const ImapFetchRow& row : rows)
            if (!isDraft(row) && row.source)
                entries.append({fadenKopf(row), volltext(MimeMessage::fromRaw(*row.source))});
        std::stable_sort(entries.begin(), entries.end(), [](const MailFadenEintrag& a, const MailFadenEintrag& b) {
            return a.kopf.datum < b.kopf.datum;
        });
        return entries;
    });
}

AntwortBasis antwortBasis(const MailZugang& zugang, qint64 uid, const ImapTransportFactory& connect,
                          std::stop_token stop)
{
    return withImapSession(connect, zugang, ImapMode::nurLesen(), std::move(stop), [&](ImapClient& client) {
        client.alleOeffnen();
        const auto rows = client.fetch(
            {uid}, {Item::of(Kind::Uid), Item::of(Kind::Envelope), Item::headers({QStringLiteral("references")})},
            kFetchPiece);
        if (rows.isEmpty() || !rows.first().envelope)
            throw ImapError::notFound();
        const ImapFetchRow& row = rows.first();
        const QString sender = firstAddress(row.envelope->from);
        // A reply goes to the first Reply-To address; the sender is used only when that list is
        // empty.
        const QString an = row.envelope->replyTo.isEmpty() ? sender : firstAddress(row.envelope->replyTo);
        // Without an address there is nothing to reply to, so this ends like a missing mail.
        if (an.isEmpty())
            throw ImapError::notFound();
        AntwortBasis basis;
        basis.an = an;
        basis.betreff = antwortBetreff(sauber(row.envelope->subject.value_or(QString()), 200));
        // Only the References field was requested, so the ids found are the earlier mails of the
        // conversation, in the order of the header.
        auto ids = idMuster().globalMatch(row.headers);
        while (ids.hasNext())
            basis.references.append(ids.next().captured(0));
        basis.inReplyTo = row.envelope->messageId;
        // The answered mail's own id goes last. References of <a> <b> and the id <c> give <a> <b>
        // <c>, with <c> as `inReplyTo`.
        if (basis.inReplyTo)
            basis.references.append(*basis.inReplyTo);
        // Only the domains are compared, in lower case. Another mailbox at the sender's domain
        // gives no warning, and neither does a mail without Reply-To, where both addresses are the
        // same.
        if (domainOf(an) != domainOf(sender))
            basis.warnung = QStringLiteral("The reply address ") + an + QStringLiteral(" differs from the sender ")
                + sender + QStringLiteral(". Check it before you send.");
        return basis;
    });
}

void entwurfAblegen(const MailZugang& zugang, const MailEntwurf& entwurf, const ImapTransportFactory& connect,
                    std::stop_token stop)
{
    // Has to stay ahead of the session: building the raw mail is the step that can reject the
    // draft.
    const QByteArray roh = entwurf.roh(dates::now());
    // The one session here that does not use the read-only mode, as storing a draft writes to the
    // account.
    withImapSession(connect, zugang, ImapMode::entwurf(), std::move(stop), [&](ImapClient& client) {
        const QList<ImapMailbox> mailboxes = client.list();
        // The folder's name can depend on the account's language, so its path is taken from the
        // mailbox list and not assumed.
        const auto drafts = std::find_if(mailboxes.begin(), mailboxes.end(),
                                         [](const ImapMailbox& mailbox) { return mailbox.isDrafts(); });
        // Ends the session before anything is stored.
        if (drafts == mailboxes.end())
            throw ImapError::noDrafts();
        client.entwurfAblegen(drafts->path, roh);
    });
}

} // namespace tavrin::mail::MailReader
