/*
 * Keeps the ids of dismissed proposals in memory and in a file, and rebuilds the proposals from
 * the headers when that set arrives or changes. The set has no value until the file is read; a
 * rebuild before that only starts the read, which rebuilds again at its end. Dismissing and
 * undoing change the set in memory first, show the outcome, and then await the write on the I/O
 * pool.
 */
#include "Tavrin/Mail/MailStore.h"

// The mail slice's to-do proposals and their dismissals.

#include "MailKit/MailDismissLog.h"
#include "MailKit/MailVorschlaege.h"
#include "Tavrin/Mail/MailLog.h"
#include "Tavrin/Mail/MailPaths.h"
#include "Tavrin/Mail/MailProposals.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/TodoReading.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <mutex>

namespace tavrin {

QString MailStore::dismissalPath() const
{
    return MailPaths::besideLog(m_setup.logPath, QStringLiteral("not-todo.json"));
}

// One read serves all callers: the first does it, those that come meanwhile wait for its signal,
// and later ones return at once.
QCoro::Task<> MailStore::loadDismissals()
{
    if (m_state.dismissed)
        co_return;
    if (m_loadingDismissals) { // the read under way ends for this caller too
        auto loaded = qCoro(this, &MailStore::dismissalsLoaded);
        co_await loaded;
        co_return;
    }
    m_loadingDismissals = true;
    // The store can be destroyed while the pool reads, so the job takes the path by value and self
    // is checked before a member is touched.
    QPointer self(this);
    const std::function<QSet<QString>()> reading = [path = dismissalPath()] {
        return mail::MailDismissLog(path).load();
    };
    QSet<QString> loaded = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    // The set is stored before the rebuild, which would otherwise return early, and the signal
    // comes last, so waiting callers find both the set and the proposals ready.
    m_loadingDismissals = false;
    m_state.dismissed = std::move(loaded);
    rebuildProposals();
    Q_EMIT dismissalsLoaded();
}

void MailStore::rebuildProposals()
{
    // A proposal dismissed earlier must not show again, so none shows before the file is read.
    if (!m_state.dismissed) {
        // The task is not awaited: a QCoro task starts when called and runs on after its handle is
        // gone.
        if (!m_loadingDismissals)
            QCoro::Task<> loading = loadDismissals();
        return;
    }
    m_state.proposals = mail::mailVorschlaege(m_state.koepfe, *m_state.dismissed);
    Q_EMIT proposalsChanged();
}

// Saves run side by side on the I/O pool; the one numbered lower than what is on disk is dropped.
struct MailStore::DismissalWrites {
    std::mutex mutex;
    qint64 written = 0;
};

QCoro::Task<> MailStore::saveDismissed()
{
    if (!m_dismissalWrites)
        m_dismissalWrites = std::make_shared<DismissalWrites>();
    QPointer self(this);
    // Number and ids are taken together before the job starts, so a higher number means a later
    // set. If save 5 gets the lock before save 4, written is 5, and save 4 sees 4 < 5 and leaves
    // the file alone.
    const std::function<Result<void>()> writing = [writes = m_dismissalWrites, number = ++m_dismissalSaves,
                                                   ids = *m_state.dismissed, path = dismissalPath()] {
        const std::lock_guard lock(writes->mutex);
        if (number < writes->written)
            return Result<void>::success();
        writes->written = number;
        return mail::MailDismissLog(path).save(ids);
    };
    const Result<void> saved = co_await runOnIoPool(writing);
    if (self && !saved)
        m_store.reportFailure(lcMail(), statusText::notSavedPhrase(QStringLiteral("Mail dismissals"), saved.error()));
}

std::vector<mail::MailVorschlag> MailStore::openProposals() const
{
    const TodoReading* todos = ProjectReadModel::find<TodoReading>(m_store);
    return MailProposals::open(settings().enabled, m_state.proposals, todos ? todos->mailsTaken() : QSet<QString>());
}

QCoro::Task<> MailStore::dismissProposal(QString id)
{
    QPointer self(this);
    co_await loadDismissals();
    if (!self)
        co_return;
    // The set has a value here because loadDismissals returns only once it is loaded.
    m_state.dismissed->insert(id);
    m_state.lastDismissed = id;
    rebuildProposals();
    co_await saveDismissed();
}

QCoro::Task<> MailStore::undoDismiss()
{
    if (!m_state.lastDismissed || !m_state.dismissed)
        co_return;
    // Undo reaches back one step: after dismissing A and then B it brings back B, and a second
    // undo does nothing.
    m_state.dismissed->remove(*m_state.lastDismissed);
    m_state.lastDismissed.reset();
    rebuildProposals();
    co_await saveDismissed();
}

} // namespace tavrin
