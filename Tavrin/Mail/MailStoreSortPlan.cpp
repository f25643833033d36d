/*
 * Carries the sort plan from dry run to moves to undo, as coroutines that share the state in
 * m_sort. Network and log work runs on the I/O pool with copies of what it needs; results are
 * written to the state after control returns, and once a QPointer has shown that this object still
 * exists. The planning, sorting and undoing marks are set before the first await, so a second call
 * of the same kind returns at once. A run ends by reading the log and making a new plan, which is
 * why it holds its own outcome across those steps. Seeded state is handled in memory without going
 * online.
 */
#include "Tavrin/Mail/MailStoreSortPlan.h"

// The mail slice's sort plan and its runs: the dry run, the moves the user ticked, the sort
// log and its undo.

#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailSorter.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>
#include <QTimer>

namespace tavrin {

using mail::MailZugang;

using mailStoreParts::testInstanceText;

void MailStoreSortPlan::setTicked(const QString& id, bool ticked)
{
    // The state lists the unticked ids, so a row is ticked unless it is named there. Ticking
    // counts as a change when remove found the id; unticking must ask before the insert below, or
    // the id would always be present already.
    const bool changed = ticked ? m_sort.unticked.remove(id) : !m_sort.unticked.contains(id);
    if (!ticked)
        m_sort.unticked.insert(id);
    if (changed)
        Q_EMIT planChanged();
}

void MailStoreSortPlan::setUnticked(QSet<QString> ids)
{
    if (ids == m_sort.unticked)
        return;
    m_sort.unticked = std::move(ids);
    Q_EMIT planChanged();
}

void MailStoreSortPlan::openPlan()
{
    if (m_shown.seeded || m_sort.planning)
        return;
    // A plan made at 12:00:00 still stands at 12:05:00, exactly 300 seconds later, and is made
    // again from 12:05:01.
    if (m_sort.planAt && m_sort.planAt->secsTo(m_calls.now()) <= freshSeconds)
        return;
    // Starts on the next turn of the event loop, so openPlan returns before planChanged is
    // emitted. With this as context the call is dropped if the object is gone by then. Two
    // openings in a row may queue two calls; the second stops at makePlan's planning check.
    QTimer::singleShot(0, this, [this] { QCoro::Task<> planning = makePlan(); });
}

QCoro::Task<> MailStoreSortPlan::makePlan()
{
    if (m_sort.planning || m_shown.seeded)
        co_return;
    if (!m_calls.setup().networkAllowed) {
        // The problem belongs to no single account and so is filed under "-". The rows and planAt
        // stay as they were, so this attempt does not count as a fresh plan.
        m_sort.planProblems = {{QStringLiteral("-"), testInstanceText}};
        m_sort.planRead = true;
        Q_EMIT planChanged();
        co_return;
    }
    m_sort.planning = true;
    // The outcome of an earlier run goes away with the old plan. runSort relies on knowing this
    // and puts its own outcome back afterwards.
    m_sort.sortResult.reset();
    m_sort.sortProblem.reset();
    Q_EMIT planChanged();
    QPointer self(this);
    const std::vector<MailZugang> access = co_await m_calls.zugaenge(m_calls.accounts());
    if (!self)
        co_return;
    const std::function<QSet<QString>()> sortedBefore = [log = mail::SortLog(m_calls.setup().logPath)] {
        return log.schonEinsortiert();
    };
    const QSet<QString> schon = co_await runOnIoPool(sortedBefore);
    if (!self)
        co_return;
    const MailAccountCalls::AccountCall planning =
        [profile = m_calls.profile(), schon](MailAccountOutcome& outcome, const MailZugang& zugang,
                                             const mail::ImapTransportFactory& connect, std::stop_token stop) {
            outcome.rows = mail::MailSorter::plan(zugang, profile, schon, planDays, connect, stop);
        };
    const std::vector<MailAccountOutcome> outcomes = co_await m_calls.eachAccount(access, planning);
    if (!self)
        co_return;
    std::vector<mail::MailPlanZeile> rows;
    QMap<QString, QString> problems;
    for (const MailAccountOutcome& outcome : outcomes) {
        // Rows are taken even from an account that also reports a problem, and a failing account
        // does not cost the others their rows.
        rows.insert(rows.end(), outcome.rows.begin(), outcome.rows.end());
        if (outcome.problem)
            problems.insert(outcome.konto, *outcome.problem);
    }
    // Newest first; the stable sort keeps mails with equal times in the order in which the
    // accounts delivered them.
    std::stable_sort(rows.begin(), rows.end(), [](const mail::MailPlanZeile& a, const mail::MailPlanZeile& b) {
        return a.kopf.datum > b.kopf.datum;
    });
    m_sort.plan = std::move(rows);
    m_sort.planProblems = problems;
    // A new plan starts with all rows ticked.
    m_sort.unticked.clear();
    m_sort.planRead = true;
    m_sort.planAt = m_calls.now();
    m_sort.planning = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStoreSortPlan::runSort()
{
    if (m_sort.sorting)
        co_return;
    const std::vector<mail::MailPlanZeile> ticked = m_sort.ticked();
    // With 0 or 101 ticked rows nothing happens and no signal is sent; 100 still run.
    if (ticked.empty() || ticked.size() > std::size_t(maxRun))
        co_return;
    // Stays set through the move, the log reading and the new plan. The early exits below must
    // reset it themselves, or no further run could start.
    m_sort.sorting = true;
    m_sort.sortProblem.reset();
    Q_EMIT planChanged();
    const QString lauf = m_calls.now().toString(Qt::ISODate);
    if (m_shown.seeded) {
        m_sort.sortResult = mail::MailSorter::Ergebnis{.lauf = lauf,
                                                       .gewollt = int(ticked.size()),
                                                       .bestaetigt = int(ticked.size()),
                                                       .nichtBestaetigt = {},
                                                       .geaendertSeitProbelauf = 0,
                                                       .probleme = {},
                                                       .gestoppt = false};
        QSet<QString> ids;
        for (const mail::MailPlanZeile& row : ticked)
            ids.insert(row.id());
        // Only the ticked rows leave the seeded plan; unticked ones remain.
        std::erase_if(m_sort.plan, [&ids](const mail::MailPlanZeile& row) { return ids.contains(row.id()); });
        m_sort.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    if (!m_calls.setup().networkAllowed) {
        m_sort.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await m_calls.zugaenge(m_calls.accounts());
    if (!self)
        co_return;
    // Sorts the ticked rows into one group per account that has access. Rows of an account missing
    // from access land in no group, and an account without ticked rows gets none.
    std::vector<mail::MailSorter::AccountRows> groups;
    std::size_t grouped = 0;
    for (const MailZugang& zugang : access) {
        mail::MailSorter::AccountRows group{zugang, {}};
        for (const mail::MailPlanZeile& row : ticked)
            if (row.kopf.konto == zugang.konto)
                group.zeilen.push_back(row);
        grouped += group.zeilen.size();
        if (!group.zeilen.empty())
            groups.push_back(std::move(group));
    }
    // With 12 rows ticked and 9 grouped, left is 3 and the text reports 3 mails that stayed. The
    // other 9 are still moved.
    if (const std::size_t left = ticked.size() - grouped; left > 0)
        m_sort.sortProblem = QString::number(left)
            + QStringLiteral(" mails stayed: their account has no app password in the keyring.");
    const std::function<mail::MailSorter::Ergebnis()> sorting =
        [groups, lauf, log = mail::SortLog(m_calls.setup().logPath), connect = m_calls.setup().connect,
         stop = m_calls.stop()] {
            return mail::MailSorter::einsortieren(groups, log, lauf, mail::ImapMailboxSession::opener(connect), stop);
        };
    try {
        m_sort.sortResult = co_await runOnIoPool(sorting);
    } catch (...) {
        // The exception may arrive after this object is gone, so the check comes before m_sort is
        // touched. Otherwise the failure replaces the note on left-over mails, and the steps below
        // still read the log and the plan afresh.
        if (!self)
            co_return;
        m_sort.sortProblem = MailProblemText::plain(std::current_exception());
    }
    if (!self)
        co_return;
    co_await loadRuns();
    if (!self)
        co_return;
    // makePlan clears the result, the problem and the unticked ids, so all three are copied first
    // and put back after it.
    const auto result = m_sort.sortResult;
    const auto problem = m_sort.sortProblem;
    // The mails the user kept back stay kept back in the plan made after the run.
    const QSet<QString> keptBack = m_sort.unticked;
    co_await makePlan();
    if (!self)
        co_return;
    m_sort.sortResult = result;
    m_sort.sortProblem = problem;
    // Only ids still in the new plan are unticked again: with a and b kept back and a new plan of
    // b and c, just b is unticked.
    for (const mail::MailPlanZeile& row : m_sort.plan)
        if (keptBack.contains(row.id()))
            m_sort.unticked.insert(row.id());
    m_sort.sorting = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStoreSortPlan::loadRuns()
{
    if (m_shown.seeded)
        co_return;
    QPointer self(this);
    // Readings may overlap. If reading 2 begins while 1 is under way, the counter stands at 2 and
    // the result of 1 is dropped, whichever ends first.
    const quint64 number = ++m_runsReadings;
    const std::function<std::vector<mail::SortLauf>()> reading = [log = mail::SortLog(m_calls.setup().logPath)] {
        return log.laeufe();
    };
    std::vector<mail::SortLauf> runs = co_await runOnIoPool(reading);
    // A reading begun later, or the demo seeded meanwhile, shows what is newer than this.
    if (!self || number != m_runsReadings || m_shown.seeded)
        co_return;
    m_sort.runs = std::move(runs);
    Q_EMIT runsChanged();
}

QCoro::Task<> MailStoreSortPlan::undo(QString lauf)
{
    // Holds the id of the run being undone, so one undo at a time is possible across all runs.
    if (m_sort.undoing)
        co_return;
    m_sort.undoing = lauf;
    Q_EMIT runsChanged();
    if (m_shown.seeded) {
        m_sort.undoResults.insert(
            lauf,
            {.lauf = lauf, .moeglich = 1, .bestaetigt = 1, .nichtBestaetigt = {}, .ohneLabel = 0, .probleme = {}});
        const auto run = std::find_if(m_sort.runs.begin(), m_sort.runs.end(),
                                      [&lauf](const mail::SortLauf& each) { return each.id == lauf; });
        // The run may be absent from the list; then only the undo result is recorded.
        if (run != m_sort.runs.end())
            run->zurueckgeholt = true;
        m_sort.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    if (!m_calls.setup().networkAllowed) {
        m_sort.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await m_calls.zugaenge(m_calls.accounts());
    if (!self)
        co_return;
    const std::function<mail::MailSorter::ZurueckErgebnis()> undoing =
        [lauf, access, log = mail::SortLog(m_calls.setup().logPath), connect = m_calls.setup().connect,
         stop = m_calls.stop()] {
            return mail::MailSorter::zurueck(lauf, log, access, mail::ImapMailboxSession::opener(connect), stop);
        };
    mail::MailSorter::ZurueckErgebnis result;
    try {
        result = co_await runOnIoPool(undoing);
    } catch (...) {
        // A failure is turned into a result with zero counts and one problem, so the run gets an
        // entry in undoResults either way.
        result = {.lauf = lauf,
                  .moeglich = 0,
                  .bestaetigt = 0,
                  .nichtBestaetigt = {},
                  .ohneLabel = 0,
                  .probleme = {{QStringLiteral("-"), MailProblemText::plain(std::current_exception())}}};
    }
    if (!self)
        co_return;
    // The result is stored before the log is read, because loadRuns emits runsChanged itself. The
    // undoing mark falls only once the reading is over, and the last signal announces that.
    m_sort.undoResults.insert(lauf, result);
    co_await loadRuns();
    if (!self)
        co_return;
    m_sort.undoing.reset();
    Q_EMIT runsChanged();
}

} // namespace tavrin
