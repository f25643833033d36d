#include "Tavrin/Mail/MailStore.h"

// The mail slice's sort plan and its runs: the dry run, the moves the user ticked, the sort
// log and its undo.

#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailSorter.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "Tavrin/Mail/MailStoreOutcome.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>
#include <QTimer>

namespace tavrin {

using mail::MailZugang;

using mailStoreParts::testInstanceText;

void MailStore::setTicked(const QString& id, bool ticked)
{
    const bool changed = ticked ? m_state.unticked.remove(id) : !m_state.unticked.contains(id);
    if (!ticked)
        m_state.unticked.insert(id);
    if (changed)
        Q_EMIT planChanged();
}

void MailStore::setUnticked(QSet<QString> ids)
{
    if (ids == m_state.unticked)
        return;
    m_state.unticked = std::move(ids);
    Q_EMIT planChanged();
}

void MailStore::openPlan()
{
    if (m_state.seeded || m_state.planning)
        return;
    if (m_state.planAt && m_state.planAt->secsTo(dates::now()) <= freshSeconds)
        return;
    QTimer::singleShot(0, this, [this] { QCoro::Task<> planning = makePlan(); });
}

QCoro::Task<> MailStore::makePlan()
{
    if (m_state.planning || m_state.seeded)
        co_return;
    if (!m_setup.networkAllowed) {
        m_state.planProblems = {{QStringLiteral("-"), testInstanceText}};
        m_state.planRead = true;
        Q_EMIT planChanged();
        co_return;
    }
    m_state.planning = true;
    m_state.sortResult.reset();
    m_state.sortProblem.reset();
    Q_EMIT planChanged();
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    const std::function<QSet<QString>()> sortedBefore = [log = mail::SortLog(m_setup.logPath)] {
        return log.schonEinsortiert();
    };
    const QSet<QString> schon = co_await runOnIoPool(sortedBefore);
    if (!self)
        co_return;
    const AccountCall planning = [profile = profile(), schon](Outcome& outcome, const MailZugang& zugang,
                                                              const mail::ImapTransportFactory& connect,
                                                              std::stop_token stop) {
        outcome.rows = mail::MailSorter::plan(zugang, profile, schon, planDays, connect, stop);
    };
    const std::vector<Outcome> outcomes = co_await eachAccount(access, planning);
    if (!self)
        co_return;
    std::vector<mail::MailPlanZeile> rows;
    QMap<QString, QString> problems;
    for (const Outcome& outcome : outcomes) {
        rows.insert(rows.end(), outcome.rows.begin(), outcome.rows.end());
        if (outcome.problem)
            problems.insert(outcome.konto, *outcome.problem);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const mail::MailPlanZeile& a, const mail::MailPlanZeile& b) {
        return a.kopf.datum > b.kopf.datum;
    });
    m_state.plan = std::move(rows);
    m_state.planProblems = problems;
    m_state.unticked.clear();
    m_state.planRead = true;
    m_state.planAt = dates::now();
    m_state.planning = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStore::runSort()
{
    if (m_state.sorting)
        co_return;
    const std::vector<mail::MailPlanZeile> ticked = m_state.ticked();
    if (ticked.empty() || ticked.size() > std::size_t(maxRun))
        co_return;
    m_state.sorting = true;
    m_state.sortProblem.reset();
    Q_EMIT planChanged();
    const QString lauf = dates::now().toString(Qt::ISODate);
    if (m_state.seeded) {
        m_state.sortResult = mail::MailSorter::Ergebnis{.lauf = lauf,
                                                        .gewollt = int(ticked.size()),
                                                        .bestaetigt = int(ticked.size()),
                                                        .nichtBestaetigt = {},
                                                        .geaendertSeitProbelauf = 0,
                                                        .probleme = {},
                                                        .gestoppt = false};
        QSet<QString> ids;
        for (const mail::MailPlanZeile& row : ticked)
            ids.insert(row.id());
        std::erase_if(m_state.plan, [&ids](const mail::MailPlanZeile& row) { return ids.contains(row.id()); });
        m_state.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    if (!m_setup.networkAllowed) {
        m_state.sorting = false;
        Q_EMIT planChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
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
    if (const std::size_t left = ticked.size() - grouped; left > 0)
        m_state.sortProblem = QString::number(left)
            + QStringLiteral(" mails stayed: their account has no app password in the keyring.");
    const std::function<mail::MailSorter::Ergebnis()> sorting = [groups, lauf, log = mail::SortLog(m_setup.logPath),
                                                                 connect = m_setup.connect, stop = m_stop.get_token()] {
        return mail::MailSorter::einsortieren(groups, log, lauf, mail::ImapMailboxSession::opener(connect), stop);
    };
    try {
        m_state.sortResult = co_await runOnIoPool(sorting);
    } catch (...) {
        if (!self)
            co_return;
        m_state.sortProblem = MailProblemText::plain(std::current_exception());
    }
    if (!self)
        co_return;
    co_await loadRuns();
    if (!self)
        co_return;
    const auto result = m_state.sortResult;
    const auto problem = m_state.sortProblem;
    // The mails the user kept back stay kept back in the plan made after the run.
    const QSet<QString> keptBack = m_state.unticked;
    co_await makePlan();
    if (!self)
        co_return;
    m_state.sortResult = result;
    m_state.sortProblem = problem;
    for (const mail::MailPlanZeile& row : m_state.plan)
        if (keptBack.contains(row.id()))
            m_state.unticked.insert(row.id());
    m_state.sorting = false;
    Q_EMIT planChanged();
}

QCoro::Task<> MailStore::loadRuns()
{
    if (m_state.seeded)
        co_return;
    QPointer self(this);
    const std::function<std::vector<mail::SortLauf>()> reading = [log = mail::SortLog(m_setup.logPath)] {
        return log.laeufe();
    };
    std::vector<mail::SortLauf> runs = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    m_state.runs = std::move(runs);
    Q_EMIT runsChanged();
}

QCoro::Task<> MailStore::undo(QString lauf)
{
    if (m_state.undoing)
        co_return;
    m_state.undoing = lauf;
    Q_EMIT runsChanged();
    if (m_state.seeded) {
        m_state.undoResults.insert(
            lauf,
            {.lauf = lauf, .moeglich = 1, .bestaetigt = 1, .nichtBestaetigt = {}, .ohneLabel = 0, .probleme = {}});
        const auto run = std::find_if(m_state.runs.begin(), m_state.runs.end(),
                                      [&lauf](const mail::SortLauf& each) { return each.id == lauf; });
        if (run != m_state.runs.end())
            run->zurueckgeholt = true;
        m_state.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    if (!m_setup.networkAllowed) {
        m_state.undoing.reset();
        Q_EMIT runsChanged();
        co_return;
    }
    QPointer self(this);
    const std::vector<MailZugang> access = co_await zugaenge(accounts());
    if (!self)
        co_return;
    const std::function<mail::MailSorter::ZurueckErgebnis()> undoing =
        [lauf, access, log = mail::SortLog(m_setup.logPath), connect = m_setup.connect, stop = m_stop.get_token()] {
            return mail::MailSorter::zurueck(lauf, log, access, mail::ImapMailboxSession::opener(connect), stop);
        };
    mail::MailSorter::ZurueckErgebnis result;
    try {
        result = co_await runOnIoPool(undoing);
    } catch (...) {
        result = {.lauf = lauf,
                  .moeglich = 0,
                  .bestaetigt = 0,
                  .nichtBestaetigt = {},
                  .ohneLabel = 0,
                  .probleme = {{QStringLiteral("-"), MailProblemText::plain(std::current_exception())}}};
    }
    if (!self)
        co_return;
    m_state.undoResults.insert(lauf, result);
    co_await loadRuns();
    if (!self)
        co_return;
    m_state.undoing.reset();
    Q_EMIT runsChanged();
}

} // namespace tavrin
