/*
 * Loads the tester's checklist, holds the draft of one run and submits it. Fetching and submitting
 * are injected functions; the kit versions look up the running kit on each call and do their work
 * on the kit thread. A draft begins with open(), is filled by the setters and goes out with
 * send(), which clears it and reloads the list. Both load() and send() suspend, so they watch the
 * object through a QPointer and stop touching members once it is gone.
 */
#include "QuillonKit/Checklists/QVNChecklistModel.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/QuillonKitError.h"

#include <QPointer>

#include <exception>

namespace tavrin::quillon {

namespace {

// Needs a non-null pointer, since rethrowing a null one is undefined. Callers ask only when no
// result arrived, which means their catch block has filled it.
QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QCoro::Task<std::vector<ChecklistTask>> fetchFromKit(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return std::vector<ChecklistTask>{};
    // Before sign-in there is nothing to ask for; the checklist call itself would wait for it.
    auto asking = onKitThread([kit]() -> QCoro::Task<std::vector<ChecklistTask>> {
        if (!kit->session().isAuthenticated())
            co_return std::vector<ChecklistTask>{};
        auto reading = kit->tasks().getChecklist();
        co_return co_await reading;
    });
    co_return co_await asking;
}

// The parameters are taken by value so that they live in the coroutine frame across the
// suspension. A throw in here surfaces where send() awaits the task, inside its try block.
QCoro::Task<QString> submitToKit(std::shared_ptr<QuillonKit> kit, QString taskId,
                                 std::vector<ChecklistStepResult> results, std::optional<QString> summary)
{
    if (!kit)
        throw QuillonKitError::missingActiveSession();
    auto sending = onKitThread(
        [kit, taskId, results, summary]() { return kit->tasks().submitChecklistRun(taskId, results, summary); });
    co_return co_await sending;
}

} // namespace

QVNChecklistModel::Fetch QVNChecklistModel::kitFetch(KitSource kits)
{
    return [kits] { return fetchFromKit(runningKit(kits)); };
}

QVNChecklistModel::Submit QVNChecklistModel::kitSubmit(KitSource kits)
{
    return [kits](QString taskId, std::vector<ChecklistStepResult> results, std::optional<QString> summary) {
        return submitToKit(runningKit(kits), std::move(taskId), std::move(results), std::move(summary));
    };
}

QVNChecklistModel::QVNChecklistModel(Fetch fetch, Submit submit, QObject* parent)
    : QObject(parent), m_fetch(std::move(fetch)), m_submit(std::move(submit))
{
}

void QVNChecklistModel::setNote(qint64 step, const QString& text)
{
    m_notes[step] = text;
    Q_EMIT changed();
}

void QVNChecklistModel::setSummary(const QString& summary)
{
    m_summary = summary;
    Q_EMIT changed();
}

// Counts tasks without an own passed run; the `ai` run plays no part. One passed, one failed and
// one untested task give 2.
int QVNChecklistModel::openCount() const
{
    int open = 0;
    for (const ChecklistTask& task : m_tasks)
        if (!task.mine || task.mine->status != u"passed")
            ++open;
    return open;
}

// Steps are numbered from 1. With four steps and verdicts on 1, 2 and 4 this returns 3; a failed
// step counts as answered.
std::optional<qint64> QVNChecklistModel::nextOpenStep() const
{
    if (!m_current)
        return std::nullopt;
    const auto count = qint64(m_current->steps.size());
    for (qint64 step = 1; step <= count; ++step)
        if (!m_verdicts.contains(step))
            return step;
    return std::nullopt;
}

// The verdicts lead: a note on a step without one is left out, and a blank note becomes none.
// Verdicts {1: true, 3: false} with notes {2: "x", 3: " slow "} give step 1 without a note and
// step 3 with "slow". The map keeps the steps ascending.
std::vector<ChecklistStepResult> QVNChecklistModel::stepResults() const
{
    std::vector<ChecklistStepResult> results;
    for (const auto& [step, passed] : m_verdicts) {
        std::optional<QString> note;
        if (const auto typed = m_notes.find(step); typed != m_notes.end()) {
            const QString trimmed = typed->second.trimmed();
            if (!trimmed.isEmpty())
                note = trimmed;
        }
        results.push_back({step, passed, note});
    }
    return results;
}

QCoro::Task<> QVNChecklistModel::load()
{
    QPointer<QVNChecklistModel> alive(this);
    const quint64 number = ++m_loadsStarted;
    // A counter instead of a flag, so loading() stays true until the last of several overlapping
    // loads ends.
    ++m_loadsRunning;
    Q_EMIT changed();
    std::optional<std::vector<ChecklistTask>> fetched;
    std::exception_ptr failure;
    try {
        auto fetching = m_fetch();
        fetched = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the wait, so this check must come before any member
    // is used.
    if (!alive)
        co_return;
    if (fetched)
        takeLoaded(number, std::move(*fetched));
    else
        qvnlog::append(QStringLiteral("warning"), u"Checklist load failed: "_qs + failureText(failure));
    --m_loadsRunning;
    Q_EMIT changed();
}

void QVNChecklistModel::takeLoaded(quint64 number, std::vector<ChecklistTask> tasks)
{
    // If load 2 answers first, m_shownLoad is 2 and the answer of load 1 is dropped. A failed load
    // never gets here, so an older one may still deliver.
    if (number < m_shownLoad)
        return;
    m_shownLoad = number;
    m_tasks = std::move(tasks);
    if (!m_current)
        return;
    // The open task is a copy and has to be refreshed by id. If the new list lacks it, the old
    // copy stays and the tester can go on; verdicts and notes are kept either way.
    for (const ChecklistTask& task : m_tasks)
        if (task.id == m_current->id) {
            m_current = task;
            return;
        }
}

void QVNChecklistModel::open(const ChecklistTask& task)
{
    m_current = task;
    m_verdicts.clear();
    m_notes.clear();
    m_summary.clear();
    m_error.reset();
    m_lastStatus.reset();
    Q_EMIT changed();
}

// The draft stays in memory but cannot be sent without a current task; the next open() clears it.
void QVNChecklistModel::backToList()
{
    m_current.reset();
    m_error.reset();
    Q_EMIT changed();
}

void QVNChecklistModel::set(qint64 step, bool passed)
{
    const auto given = m_verdicts.find(step);
    // Withdrawing a verdict leaves the step's note, which counts again once a new verdict is
    // given.
    if (given != m_verdicts.end() && given->second == passed)
        m_verdicts.erase(given);
    else
        m_verdicts[step] = passed;
    Q_EMIT changed();
}

QCoro::Task<bool> QVNChecklistModel::send()
{
    if (!m_current || !canSend())
        co_return false;
    QPointer<QVNChecklistModel> alive(this);
    // Set before the first suspension, so a second send() during the wait is refused by canSend().
    m_sending = true;
    m_error.reset();
    Q_EMIT changed();
    const QString trimmed = m_summary.trimmed();
    const std::optional<QString> summary = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    std::optional<QString> status;
    std::exception_ptr failure;
    try {
        auto submitting = m_submit(m_current->id, stepResults(), summary);
        status = co_await submitting;
    } catch (...) {
        failure = std::current_exception();
    }
    // The run may have been recorded although the model is gone, so the caller still gets the true
    // outcome.
    if (!alive)
        co_return status.has_value();
    if (!status) {
        const QString text = failureText(failure);
        qvnlog::append(QStringLiteral("warning"), u"Checklist send failed: "_qs + text);
        m_error = QVNL10n::text(u"Could not send: ", u"Senden fehlgeschlagen: ") + text;
        // The draft is left untouched on failure, so the tester can send it again.
        m_sending = false;
        Q_EMIT changed();
        co_return false;
    }
    m_lastStatus = *status;
    m_current.reset();
    m_verdicts.clear();
    m_notes.clear();
    m_summary.clear();
    Q_EMIT changed();
    // This load starts after the submission and has a higher number than those before it, so their
    // late answers cannot replace its list. m_sending stays true until it ends.
    auto reloading = load();
    co_await reloading;
    if (!alive)
        co_return true;
    m_sending = false;
    Q_EMIT changed();
    co_return true;
}

} // namespace tavrin::quillon
