/*
 * Runs a mail action on the server, or only in memory when the state is seeded, and takes logged
 * actions back again. act() and undoActions() share m_actions.acting as a lock, set before either
 * first suspends, so that only one of them works at a time. act() keeps the headers it removes in
 * m_removed under their log entry's id, and putBack() returns them from there. Blocking work runs
 * on the IO pool with copies of what it needs, while the state changes happen outside those
 * lambdas.
 */
#include "Tavrin/Mail/MailStoreActions.h"

// The mail slice's actions with their undo: done and trash on the server, the action log, and
// putting mails back.

#include "MailKit/ImapError.h"
#include "MailKit/MailActionLog.h"
#include "MailKit/MailAktionen.h"
#include "Tavrin/Mail/MailPaths.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/Uuid.h"

#include <QPointer>

namespace tavrin {

using mail::MailKopf;
using mail::MailZugang;

// Of three heads, uid 5 in the Inbox, 6 read and elsewhere, 7 unread and elsewhere, Papierkorb
// gives 5, 6, 7 and Erledigt gives 5, 7. The result can be empty, which act() turns down.
QList<qint64> MailStoreActions::touched(mail::MailAktion aktion, const QList<mail::MailFadenKopf>& heads)
{
    QList<qint64> uids;
    for (const mail::MailFadenKopf& head : heads)
        if (aktion == mail::MailAktion::Papierkorb || head.imEingang || head.ungelesen)
            uids.append(head.uid);
    return uids;
}

QCoro::Task<bool> MailStoreActions::act(mail::MailAktion aktion, QString konto, QList<qint64> uids, QString title)
{
    const auto known = m_calls.account(konto);
    // The empty list must be refused here because uids.front() below needs an element. A refusal
    // returns false without a signal or a problem text.
    if (m_actions.acting || !known || !known->actionsAllowed || uids.isEmpty())
        co_return false;
    // Holds account and first uid, such as "work:12". Setting it before the first co_await makes a
    // second call return early while this one is suspended.
    m_actions.acting = konto + QLatin1Char(':') + QString::number(uids.front());
    m_actions.actionProblem.reset();
    Q_EMIT actionsChanged();
    QPointer self(this);
    QList<mail::MailActionEntry> entries;
    // Seeded mails have no server behind them, so the entries are made up here. Each has its own
    // id, and one gruppe ties together those of this call.
    if (m_shown.seeded) {
        const QString gruppe = uuids::toText(QUuid::createUuid());
        for (const qint64 uid : uids)
            entries.append({.id = uuids::toText(QUuid::createUuid()),
                            .zeit = dates::toIso8601(m_calls.now()),
                            .konto = konto,
                            .uid = uid,
                            .aktion = aktion,
                            .warUngelesen = true,
                            .imEingang = true,
                            .labels = {QStringLiteral("\\Inbox")},
                            .msgid = konto + QLatin1Char(':') + QString::number(uid),
                            .zurueck = std::nullopt,
                            .abgebrochen = std::nullopt,
                            .gruppe = gruppe});
        // New entries go in front. They exist only in memory, and loadActions() returns early in
        // this mode, so no log reading replaces them.
        m_actions.actions = entries + m_actions.actions;
    } else {
        try {
            QCoro::Task<MailZugang> access = m_calls.accessFor(konto);
            const MailZugang zugang = co_await access;
            // The lambda captures values and not `this`, since the object can be destroyed while
            // the pool thread is still working.
            const std::function<QList<mail::MailActionEntry>()> acting =
                [aktion, zugang, uids,
                 log = mail::MailActionLog(
                     MailPaths::besideLog(m_calls.setup().logPath, QStringLiteral("actions.jsonl"))),
                 connect = m_calls.setup().connect, stop = m_calls.stop()] {
                    return mail::MailAktionen::ausfuehren(aktion, zugang, uids, log, connect, stop);
                };
            entries = co_await runOnIoPool(acting);
        } catch (...) {
            if (!self)
                co_return false;
            // The shown list is untouched at this point. The exception does not tell how many uids
            // were handled before it, so the mails are read again.
            m_actions.actionProblem = MailProblemText::plain(std::current_exception());
            m_actions.acting.reset();
            Q_EMIT actionsChanged();
            m_effects.readAgain();
            co_return false;
        }
        if (!self)
            co_return false;
    }
    std::vector<MailKopf> koepfe = m_shown.koepfe;
    QSet<QString> gone;
    // Goes by the returned entries and not by uids, so a mail without an entry stays in the list.
    for (const mail::MailActionEntry& entry : entries) {
        const QString id = konto + QLatin1Char(':') + QString::number(entry.uid);
        const auto loaded = std::find_if(koepfe.begin(), koepfe.end(),
                                         [&id](const MailKopf& k) { return k.id() == id; });
        // The header must be saved before erase_if, which invalidates the iterator. A mail that is
        // not loaded has no header to save, but its id still goes into `gone`.
        if (loaded != koepfe.end())
            m_removed.insert(entry.id, *loaded);
        std::erase_if(koepfe, [&id](const MailKopf& k) { return k.id() == id; });
        gone.insert(id);
    }
    m_effects.dropMails(std::move(koepfe), std::move(gone));
    co_await m_effects.recomputeOverview();
    if (!self)
        co_return false;
    m_effects.planStale();
    m_actions.lastAction = MailActionState::LastAction{entries, title};
    m_actions.acting.reset();
    Q_EMIT actionsChanged();
    co_return true;
}

// Collects the access for every account first, so a missing account or blocked network throws
// before any entry has been taken back.
QCoro::Task<> MailStoreActions::undoOnServer(QList<mail::MailActionEntry> entries)
{
    QPointer self(this);
    const mail::MailActionLog log(MailPaths::besideLog(m_calls.setup().logPath, QStringLiteral("actions.jsonl")));
    // Each entry goes back on the account it was made on, whatever the caller gathered.
    QStringList konten;
    // Entries on accounts a, b, a give the list a, b, so access is asked for once per account.
    for (const mail::MailActionEntry& entry : entries)
        if (!konten.contains(entry.konto))
            konten << entry.konto;
    std::vector<MailZugang> access;
    for (const QString& konto : konten) {
        if (!m_calls.setup().networkAllowed)
            throw mail::ImapError::blocked(QStringLiteral("network in a test instance"));
        const std::optional<MailSettings::Account> known = m_calls.account(konto);
        if (!known)
            throw mail::ImapError::notFound();
        std::vector<MailSettings::Account> one{*known};
        std::vector<MailZugang> found = co_await m_calls.zugaenge(std::move(one));
        if (!self)
            co_return;
        if (found.empty())
            throw mail::ImapError::notFound();
        access.push_back(found.front());
    }
    const std::function<void()> undoing = [entries, access, log, connect = m_calls.setup().connect,
                                           stop = m_calls.stop()] {
        // Reads the log again just before the work, because the caller's entries may be older
        // copies that do not yet show they were taken back.
        QSet<QString> done;
        for (const mail::MailActionEntry& logged : log.entries())
            if (logged.zurueck.value_or(false))
                done.insert(logged.id);
        for (const mail::MailActionEntry& entry : entries) {
            if (done.contains(entry.id))
                continue;
            const auto zugang = std::find_if(access.begin(), access.end(),
                                             [&entry](const MailZugang& z) { return z.konto == entry.konto; });
            mail::MailAktionen::zurueckholen(entry, *zugang, log, connect, stop);
        }
    };
    co_await runOnIoPool(undoing);
}

// An entry's header leaves m_removed whether or not it is shown again, so a second call with the
// same entry skips it.
void MailStoreActions::putBack(const QList<mail::MailActionEntry>& entries)
{
    std::vector<MailKopf> koepfe = m_shown.koepfe;
    for (const mail::MailActionEntry& entry : entries) {
        const auto removed = m_removed.constFind(entry.id);
        if (removed == m_removed.constEnd())
            continue;
        // A copy, because the erase on the next line invalidates what `removed` points to.
        const MailKopf kopf = *removed;
        m_removed.erase(removed);
        const bool loaded = std::any_of(koepfe.begin(), koepfe.end(),
                                        [&kopf](const MailKopf& k) { return k.id() == kopf.id(); });
        // Outside the seeded state only Erledigt headers are put back directly; for other actions
        // the mail is left to the readAgain() in undoActions(). The `loaded` test prevents a
        // duplicate when a reading has already brought the mail back.
        if ((entry.aktion == mail::MailAktion::Erledigt || m_shown.seeded) && !loaded)
            koepfe.push_back(kopf);
    }
    m_effects.setHeaders(std::move(koepfe));
}

QCoro::Task<> MailStoreActions::undoActions(QList<mail::MailActionEntry> entries)
{
    if (m_actions.acting || entries.isEmpty())
        co_return;
    // Here the lock holds a log entry's id, where act() stores account and uid.
    m_actions.acting = entries.front().id;
    m_actions.actionProblem.reset();
    Q_EMIT actionsChanged();
    QPointer self(this);
    if (m_shown.seeded) {
        for (const mail::MailActionEntry& entry : entries) {
            const auto shown = std::find_if(m_actions.actions.begin(), m_actions.actions.end(),
                                            [&entry](const mail::MailActionEntry& a) { return a.id == entry.id; });
            if (shown != m_actions.actions.end())
                shown->zurueck = true;
        }
    } else {
        // The exception is carried out of the handler because co_await is not allowed inside a
        // catch block, and the failure path has to await loadActions().
        std::exception_ptr failure;
        try {
            QCoro::Task<> undoing = undoOnServer(entries);
            co_await undoing;
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            m_actions.actionProblem = MailProblemText::plain(failure);
            // Some entries may have been taken back before the failure, so the log is loaded
            // again. lastAction stays set, and acting is released only after the reload.
            co_await loadActions();
            if (!self)
                co_return;
            m_effects.readAgain();
            m_actions.acting.reset();
            Q_EMIT actionsChanged();
            co_return;
        }
    }
    putBack(entries);
    co_await m_effects.recomputeOverview();
    if (!self)
        co_return;
    // One shared id is enough: undoing just part of the last action clears it too.
    if (m_actions.lastAction
        && std::any_of(m_actions.lastAction->entries.begin(), m_actions.lastAction->entries.end(),
                       [&entries](const mail::MailActionEntry& e) { return e.id == entries.front().id; }))
        m_actions.lastAction.reset();
    m_effects.planStale();
    co_await loadActions();
    if (!self)
        co_return;
    if (!m_shown.seeded)
        m_effects.readAgain();
    m_actions.acting.reset();
    Q_EMIT actionsChanged();
}

QCoro::Task<> MailStoreActions::loadActions()
{
    if (m_shown.seeded)
        co_return;
    QPointer self(this);
    // If reading 1 finishes after reading 2 has begun, it finds m_logReadings at 2 and drops its
    // result.
    const quint64 number = ++m_logReadings;
    const std::function<QList<mail::MailActionEntry>()> reading =
        [log = mail::MailActionLog(MailPaths::besideLog(m_calls.setup().logPath, QStringLiteral("actions.jsonl")))] {
            QList<mail::MailActionEntry> entries = log.entries();
            // Keeps the first maxActions entries, so 80 become 50. The size test matters because
            // resize() would pad a shorter list with empty entries.
            if (entries.size() > maxActions)
                entries.resize(maxActions);
            return entries;
        };
    QList<mail::MailActionEntry> entries = co_await runOnIoPool(reading);
    // A reading begun later, or the demo seeded meanwhile, shows what is newer than this.
    if (!self || number != m_logReadings || m_shown.seeded || entries == m_actions.actions)
        co_return;
    m_actions.actions = std::move(entries);
    Q_EMIT actionsChanged();
}

} // namespace tavrin
