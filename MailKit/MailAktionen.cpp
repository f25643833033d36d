/*
 * Runs the done and trash actions and their undo over one IMAP session per call. A run opens the
 * folder, fetches the state of the mails, and then logs, changes and reads back one mail after
 * another, so the log line exists before the server is touched. The undo works from such an entry
 * alone: it finds the mail again, puts back what the entry says was there, and marks the entry
 * undone once the session has ended well. Both rest on the entry holding the state from before the
 * change.
 */
#include "MailKit/MailAktionen.h"

#include "MailKit/ImapError.h"
#include "MailKit/ImapSession.h"
#include "common/Dates.h"
#include "common/Uuid.h"

namespace tavrin::mail::MailAktionen {

namespace {

using Item = ImapClient::Item;
using Kind = ImapClient::Item::Kind;

constexpr qsizetype kFetchPiece = 500;
const QString kSeen = QStringLiteral("\\Seen");
const QString kInbox = QStringLiteral("\\Inbox");

QString newId()
{
    return uuids::toText(QUuid::createUuid());
}

std::optional<ImapFetchRow> fetchOne(ImapClient& client, qint64 uid, const QList<Item>& items)
{
    const auto rows = client.fetch({uid}, items, 1);
    return rows.isEmpty() ? std::nullopt : std::optional<ImapFetchRow>(rows.first());
}

// The row must have been fetched before the change, since the two flags and the labels taken from
// it are what an undo restores.
MailActionEntry entryFor(const ImapFetchRow& row, MailAktion aktion, const QString& konto, const QString& gruppe)
{
    MailActionEntry entry;
    entry.id = newId();
    entry.zeit = dates::toIso8601(dates::now());
    entry.konto = konto;
    entry.uid = row.uid;
    entry.aktion = aktion;
    entry.warUngelesen = !row.flags.contains(kSeen);
    entry.imEingang = row.labels.contains(kInbox);
    entry.labels = row.labels;
    entry.msgid = row.msgId;
    entry.gruppe = gruppe;
    return entry;
}

// Changes one mail and reads it back; throws when either fails or Gmail does not confirm.
void change(ImapClient& client, MailAktion aktion, qint64 uid, const std::optional<QString>& papierkorb)
{
    if (aktion == MailAktion::Erledigt) {
        client.store({uid}, QStringLiteral("+FLAGS"), {kSeen});
        client.store({uid}, QStringLiteral("-X-GM-LABELS"), {kInbox});
        // Accepted commands are not taken as proof: the mail must now show the flag and lack the
        // Inbox label, or the change counts as failed.
        const auto row = fetchOne(client, uid, {Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Labels)});
        if (!row || !row->flags.contains(kSeen) || row->labels.contains(kInbox))
            throw ImapError::rejected(QStringLiteral("Gmail did not confirm the change."));
        return;
    }
    // Asked for only here, so marking mails done works on an account without a Trash folder. In a
    // trash run the entry is already logged by now and gets its aborted line.
    if (!papierkorb)
        throw ImapError::noTrash();
    client.uidMove(uid, *papierkorb);
    // A moved mail leaves the selected folder, so here a row that still comes back for the UID
    // means failure.
    if (fetchOne(client, uid, {Item::of(Kind::Uid)}))
        throw ImapError::rejected(QStringLiteral("Gmail did not confirm the change."));
}

// The mail behind `uid` in the selected folder, when it is the entry's mail: a UID is trusted
// with a change only once it shows the message id the entry recorded.
ImapFetchRow requireSameMail(ImapClient& client, qint64 uid, const MailActionEntry& entry, QList<Item> items)
{
    items.append(Item::of(Kind::MsgId));
    const auto row = fetchOne(client, uid, items);
    if (!row || (entry.msgid && row->msgId != entry.msgid))
        throw ImapError::notFound();
    return *row;
}

qint64 undoDone(ImapClient& client, const MailActionEntry& entry)
{
    client.aktionOeffnen(false);
    requireSameMail(client, entry.uid, entry, {Item::of(Kind::Uid)});
    // Only what the action altered is turned back: for a mail that was already read but lay in the
    // Inbox, the label returns and the mail stays read.
    if (entry.warUngelesen)
        client.store({entry.uid}, QStringLiteral("-FLAGS"), {kSeen});
    if (entry.imEingang)
        client.store({entry.uid}, QStringLiteral("+X-GM-LABELS"), {kInbox});
    return entry.uid;
}

qint64 undoTrash(ImapClient& client, const MailActionEntry& entry)
{
    client.aktionOeffnen(true);
    // The move gave the mail a new UID, so the recorded one is of no use here and Gmail's id is
    // searched instead. The caller has checked that the entry has one.
    const QList<qint64> inTrash = client.sucheNachId(*entry.msgid);
    // Finding nothing in the Trash is no failure yet: a mail that has already been moved out,
    // perhaps by an undo that broke off later, is still completed from All Mail.
    if (!inTrash.isEmpty())
        client.uidMove(inTrash.first(), QStringLiteral("INBOX"));
    client.aktionOeffnen(false);
    const QList<qint64> inAllMail = client.sucheNachId(*entry.msgid);
    if (inAllMail.isEmpty())
        throw ImapError::notFound();
    const qint64 uid = inAllMail.first();
    const ImapFetchRow row = requireSameMail(client, uid, entry, {Item::of(Kind::Uid), Item::of(Kind::Labels)});
    // With "\Inbox", "Work" and "Home" recorded and "Home" still on the mail, only "Work" is put
    // back; names starting with a backslash or "[Gmail]" are left alone.
    QStringList missing;
    for (const QString& label : entry.labels)
        if (!label.startsWith(QLatin1Char('\\')) && !label.startsWith(QLatin1String("[Gmail]"))
            && !row.labels.contains(label))
            missing.append(label);
    if (!missing.isEmpty())
        client.labelsZurueck(uid, missing);
    // The way out of the Trash leads through the Inbox, so a mail that was archived before has to
    // lose that label again.
    if (!entry.imEingang)
        client.store({uid}, QStringLiteral("-X-GM-LABELS"), {kInbox});
    return uid;
}

} // namespace

QList<MailActionEntry> ausfuehren(MailAktion aktion, const MailZugang& zugang, const QList<qint64>& uids,
                                  const MailActionLog& log, const ImapTransportFactory& connect, std::stop_token stop)
{
    const QString gruppe = newId();
    const ImapMode mode = ImapMode::aktionen(aktion == MailAktion::Erledigt ? AktionsModus::Erledigt
                                                                            : AktionsModus::Papierkorb);
    return withImapSession(connect, zugang, mode, std::move(stop), [&](ImapClient& client) {
        const std::optional<QString> papierkorb = client.aktionOeffnen(false);
        const QList<ImapFetchRow> rows = client.fetch(
            uids, {Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Labels), Item::of(Kind::MsgId)},
            kFetchPiece);
        if (rows.isEmpty())
            throw ImapError::notFound();
        // Undo of a trash move searches by this id. All rows are checked before the first change,
        // so that one mail without an id does not leave the run half done.
        if (aktion == MailAktion::Papierkorb
            && std::any_of(rows.begin(), rows.end(), [](const ImapFetchRow& row) { return !row.msgId; }))
            throw ImapError::rejected(
                QStringLiteral("Gmail did not give a mail’s id, so Undo would not work. Nothing changed."));
        QList<MailActionEntry> changed;
        for (const ImapFetchRow& row : rows) {
            const MailActionEntry entry = entryFor(row, aktion, zugang.konto, gruppe);
            // If this line cannot be written, the throw ends the run with this mail still
            // unchanged.
            log.append(entry);
            try {
                change(client, aktion, row.uid, papierkorb);
            } catch (...) {
                // The same id makes this line replace the first one when the log is read.
                MailActionEntry aborted = entry;
                aborted.abgebrochen = true;
                try {
                    log.append(aborted);
                } catch (...) {
                    // The caller hears of the change's failure, not of this line's.
                }
                // The first failure ends the run: of mails 1, 2 and 3 with a failure at 2, the
                // first stays changed and logged, the second is logged as aborted and the third is
                // never touched.
                throw;
            }
            changed.append(entry);
        }
        return changed;
    });
}

qint64 zurueckholen(const MailActionEntry& entry, const MailZugang& zugang, const MailActionLog& log,
                    const ImapTransportFactory& connect, std::stop_token stop)
{
    // An entry names its account: undoing it on another would touch an unrelated mail.
    if (entry.konto != zugang.konto)
        throw ImapError::blocked(QStringLiteral("undo for another account"));
    const bool trash = entry.aktion == MailAktion::Papierkorb;
    if (trash && !entry.msgid)
        throw ImapError::notFound();
    const ImapMode mode = ImapMode::aktionen(trash ? AktionsModus::PapierkorbZurueck : AktionsModus::ErledigtZurueck);
    const qint64 uid = withImapSession(connect, zugang, mode, std::move(stop), [&](ImapClient& client) {
        return trash ? undoTrash(client, entry) : undoDone(client, entry);
    });
    // Reached only when the session did not throw, so a failed undo leaves the entry as it was and
    // can be tried again.
    MailActionEntry undone = entry;
    undone.zurueck = true;
    log.append(undone);
    return uid;
}

} // namespace tavrin::mail::MailAktionen
