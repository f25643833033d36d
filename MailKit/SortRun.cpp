/*
 * Carries out a sort plan on the mail server, one account after another. einsortieren checks the
 * total against the limit before it opens a session, then lets an AccountRun handle each account
 * that has rows to move. That object reads the mails' present state, logs and moves them kind by
 * kind, and reads them back to count what really arrived. A failure is noted under its account and
 * the next account still gets its turn.
 */
#include "MailKit/ImapError.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailStand.h"
#include "MailKit/SessionScope.h"
#include "common/Dates.h"

#include <algorithm>

namespace tavrin::mail::MailSorter {

namespace {

// Used both for the count against the limit and for choosing the rows, so the two cannot drift
// apart.
bool bewegt(const MailPlanZeile& planned)
{
    return planned.art && planned.kopf.ungelesen;
}

std::vector<qint64> uidsOf(const std::vector<MailPlanZeile>& zeilen)
{
    std::vector<qint64> uids;
    for (const MailPlanZeile& planned : zeilen)
        uids.push_back(planned.kopf.uid);
    return uids;
}

// The last two fields stay empty here; logAborts builds on the same line and then sets
// `abgebrochen`.
SortLogEntry sortLine(const QString& lauf, const MailPlanZeile& planned, const QString& label)
{
    return SortLogEntry{lauf, dates::toIso8601(dates::now()), planned.kopf.konto, planned.kopf.uid, label, {}, {}};
}

// What one account's part of the run counted, also when it stopped early.
struct KontoStand {
    int bestaetigt = 0;
    QStringList nichtBestaetigt;
    // Rows skipped because the mail was read, gone or out of the Inbox when the account's turn
    // came: 10 planned and 8 still open give 2.
    int geaendert = 0;
};

// Meant for a single run, since m_moved and the tally only grow. Session, log and run id are held
// by reference and have to outlive run(). stand() touches nothing but the tally, so it can still
// be read after the session has ended or run() has thrown.
class AccountRun final {
public:
    AccountRun(MailboxSession& session, const SortLog& log, const QString& lauf)
        : m_session(session), m_log(log), m_lauf(lauf)
    {
    }

    // Moves the open rows group by group. On a failure the groups moved so far are still
    // confirmed and counted before the failure is passed on.
    void run(const std::vector<MailPlanZeile>& zeilen)
    {
        const QStringList mailboxes = m_session.alleSchreibbarOeffnen();
        const std::vector<MailPlanZeile> open = offeneZeilen(zeilen);
        // Set before the first move so that the number is kept when a group fails.
        m_tally.geaendert = int(zeilen.size() - open.size());
        try {
            for (const Art art : alleArten)
                moveGroup(open, art, mailboxes);
        } catch (...) {
            confirmQuietly();
            throw;
        }
        confirm();
    }

    const KontoStand& stand() const { return m_tally; }

private:
    // The plan can be older than the mailbox, so the server's present state decides. A UID without
    // a state is treated like a mail that has changed.
    std::vector<MailPlanZeile> offeneZeilen(const std::vector<MailPlanZeile>& zeilen)
    {
        const auto states = mailStand(m_session, uidsOf(zeilen));
        std::vector<MailPlanZeile> open;
        for (const MailPlanZeile& planned : zeilen) {
            const auto state = states.constFind(planned.kopf.uid);
            if (state != states.constEnd() && !state->gelesen && state->labels.contains(inboxLabel()))
                open.push_back(planned);
        }
        return open;
    }

    void moveGroup(const std::vector<MailPlanZeile>& open, Art art, const QStringList& mailboxes)
    {
        std::vector<MailPlanZeile> group;
        std::copy_if(open.begin(), open.end(), std::back_inserter(group),
                     [art](const MailPlanZeile& planned) { return planned.art == art; });
        // Returning here also avoids creating a label for a kind that has no mails.
        if (group.empty())
            return;
        const QString label = labelVon(art);
        if (!mailboxes.contains(label))
            m_session.labelAnlegen(label);
        std::vector<SortLogEntry> lines;
        for (const MailPlanZeile& planned : group)
            lines.push_back(sortLine(m_lauf, planned, label));
        // Logged before the first change: if the log cannot be written, this group stays
        // untouched, and if the run breaks off later, zurueck still finds lines for the mails.
        m_log.append(lines);
        const std::vector<qint64> uids = uidsOf(group);
        try {
            // The new label comes first and the Inbox label goes last, so a mail is never without
            // both when a step fails. logAborts relies on this order: a mail that has left the
            // Inbox went through the last step.
            m_session.store(uids, QStringLiteral("+X-GM-LABELS"), {label});
            m_session.store(uids, QStringLiteral("+FLAGS"), {seenFlag()});
            m_session.store(uids, QStringLiteral("-X-GM-LABELS"), {inboxLabel()});
        } catch (...) {
            logAborts(group, label);
            throw;
        }
        // Reached only after all three stores, so confirm() looks at completed groups; logAborts
        // deals with a failed one.
        for (const MailPlanZeile& planned : group)
            m_moved.push_back({planned, label});
    }

    // Abort lines for the group's mails that did not leave the Inbox or cannot be read.
    void logAborts(const std::vector<MailPlanZeile>& group, const QString& label)
    {
        QHash<qint64, Stand> states;
        try {
            states = mailStand(m_session, uidsOf(group));
        } catch (...) {
            // With no states at hand, every mail of the group gets an abort line below.
            states.clear();
        }
        std::vector<SortLogEntry> aborts;
        for (const MailPlanZeile& planned : group) {
            const auto state = states.constFind(planned.kopf.uid);
            if (state != states.constEnd() && !state->labels.contains(inboxLabel()))
                continue;
            SortLogEntry line = sortLine(m_lauf, planned, label);
            line.abgebrochen = true;
            aborts.push_back(line);
        }
        try {
            m_log.append(aborts);
        } catch (...) {
            // The STORE's failure is what the owner needs to hear.
        }
    }

    void confirm()
    {
        std::vector<qint64> uids;
        for (const auto& moved : m_moved)
            uids.push_back(moved.planned.kopf.uid);
        const auto states = mailStand(m_session, uids);
        for (const auto& moved : m_moved) {
            const auto state = states.constFind(moved.planned.kopf.uid);
            // Checks the effect of each of the three stores: read, new label present, Inbox label
            // gone. One missing effect or a missing state leaves the mail unconfirmed.
            const bool confirmed = state != states.constEnd() && state->gelesen && state->labels.contains(moved.label)
                && !state->labels.contains(inboxLabel());
            if (confirmed)
                ++m_tally.bestaetigt;
            else
                m_tally.nichtBestaetigt.append(moved.planned.id());
        }
    }

    // After a failure: a confirmation that cannot be read leaves the moved mails unconfirmed.
    void confirmQuietly()
    {
        // Nothing may escape from here, or it would replace the failure that run() is about to
        // pass on.
        try {
            confirm();
        } catch (...) {
            // Counting starts over because confirm() may have counted some mails before it threw;
            // otherwise they could appear in both numbers.
            m_tally.bestaetigt = 0;
            m_tally.nichtBestaetigt.clear();
            for (const auto& moved : m_moved)
                m_tally.nichtBestaetigt.append(moved.planned.id());
        }
    }

    struct Moved {
        MailPlanZeile planned;
        QString label;
    };

    MailboxSession& m_session;
    const SortLog& m_log;
    const QString& m_lauf;
    std::vector<Moved> m_moved;
    KontoStand m_tally;
};

void addCounts(Ergebnis& ergebnis, const KontoStand& stand)
{
    ergebnis.bestaetigt += stand.bestaetigt;
    ergebnis.nichtBestaetigt += stand.nichtBestaetigt;
    ergebnis.geaendertSeitProbelauf += stand.geaendert;
}

} // namespace

Ergebnis einsortieren(const std::vector<AccountRows>& paare, const SortLog& log, const QString& lauf,
                      const SessionOpener& connect, const std::stop_token& stop)
{
    Ergebnis ergebnis;
    ergebnis.lauf = lauf;
    // The limit applies to all accounts together and is checked before any connection, so a
    // blocked run has changed nothing. Exactly `grenze` mails still pass.
    for (const AccountRows& paar : paare)
        ergebnis.gewollt += int(std::count_if(paar.zeilen.begin(), paar.zeilen.end(), bewegt));
    if (ergebnis.gewollt > grenze)
        throw ImapError::blocked(QStringLiteral("more than ") + QString::number(grenze)
                                 + QStringLiteral(" mails in one run"));

    for (const AccountRows& paar : paare) {
        std::vector<MailPlanZeile> zeilen;
        std::copy_if(paar.zeilen.begin(), paar.zeilen.end(), std::back_inserter(zeilen), bewegt);
        if (zeilen.empty())
            continue;
        // Lives outside the session callback so that the counts survive a failure in it. If the
        // session never opens, it stays empty and nothing is added.
        std::optional<AccountRun> accountRun;
        try {
            inSession(connect, paar.zugang, SessionMode::einsortieren, stop, [&](MailboxSession& session) {
                accountRun.emplace(session, log, lauf);
                accountRun->run(zeilen);
            });
        } catch (...) {
            ergebnis.probleme.insert(paar.zugang.konto, currentErrorText());
            ergebnis.gestoppt = true;
        }
        if (accountRun)
            addCounts(ergebnis, accountRun->stand());
    }
    return ergebnis;
}

} // namespace tavrin::mail::MailSorter
