#include "Tavrin/Mail/MailStoreSortPlan.h"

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

void MailStoreSortPlan::setTicked(const QString& id, bool ticked)
{
    const bool changed = ticked ? m_mail.m_state.unticked.remove(id) : !m_mail.m_state.unticked.contains(id);
    if (!ticked)
        m_mail.m_state.unticked.insert(id);
    if (changed)
        Q_EMIT m_mail.planChanged();
}

void MailStoreSortPlan::setUnticked(QSet<QString> ids)
{
    if (ids == m_mail.m_state.unticked)
        return;
    m_mail.m_state.unticked = std::move(ids);
    Q_EMIT m_mail.planChanged();
}

void MailStoreSortPlan::openPlan()
{
    if (m_mail.m_state.seeded || m_mail.m_state.planning)
        return;
    if (m_mail.m_state.planAt && m_mail.m_state.planAt->secsTo(dates::now()) <= MailStore::freshSeconds)
        return;
    QTimer::singleShot(0, &m_mail, [this] { QCoro::Task<> planning = makePlan(); });
}

QCoro::Task<> MailStoreSortPlan::makePlan()
{
    if (m_mail.m_state.planning || m_mail.m_state.seeded)
        co_return;
    if (!m_mail.m_setup.networkAllowed) {
        m_mail.m_state.planProblems = {{QStringLiteral("-"), testInstanceText}};
        m_mail.m_state.planRead = true;
        Q_EMIT m_mail.planChanged();
        co_return;
    }
    m_mail.m_state.planning = true;
    m_mail.m_state.sortResult.reset();
    m_mail.m_state.sortProblem.reset();
    Q_EMIT m_mail.planChanged();
    QPointer self(&m_mail);
    const std::vector<MailZugang> access = co_await m_mail.zugaenge(m_mail.accounts());
    if (!self)
        co_return;
    const std::function<QSet<QString>()> sortedBefore = [log = mail::SortLog(m_mail.m_setup.logPath)] {
        return log.schonEinsortiert();
    };
    const QSet<QString> schon = co_await runOnIoPool(sortedBefore);
    if (!self)
        co_return;
    const MailStore::AccountCall planning = [profile = m_mail.profile(),
                                             schon](MailStore::Outcome& outcome, const MailZugang& zugang,
                                                    const mail::ImapTransportFactory& connect, std::stop_token stop) {
        outcome.rows = mail::MailSorter::plan(zugang, profile, schon, MailStore::planDays, connect, stop);
    };
    const std::vector<MailStore::Outcome> outcomes = co_await m_mail.eachAccount(access, planning);
    if (!self)
        co_return;
    std::vector<mail::MailPlanZeile> rows;
    QMap<QString, QString> problems;
    for (const MailStore::Outcome& outcome : outcomes) {
        rows.insert(rows.end(), outcome.rows.begin(), outcome.rows.end());
        if (outcome.problem)
            problems.insert(outcome.konto, *outcome.problem);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const mail::MailPlanZeile& a, const mail::MailPlanZeile& b) {
        return a.kopf.datum > b.kopf.datum;
    });
    m_mail.m_state.plan = std::move(rows);
    m_mail.m_state.planProblems = problems;
    m_mail.m_state.unticked.clear();
    m_mail.m_state.planRead = true;
    m_mail.m_state.planAt = dates::now();
    m_mail.m_state.planning = false;
    Q_EMIT m_mail.planChanged();
}

QCoro::Task<> MailStoreSortPlan::runSort()
{
    if (m_mail.m_state.sorting)
        co_return;
    const std::vector<mail::MailPlanZeile> ticked = m_mail.m_state.ticked();
    if (ticked.empty() || ticked.size() > std::size_t(MailStore::maxRun))
        co_return;
    m_mail.m_state.sorting = true;
    m_mail.m_state.sortProblem.reset();
    Q_EMIT m_mail.planChanged();
    const QString lauf = dates::now().toString(Qt::ISODate);
    if (m_mail.m_state.seeded) {
        m_mail.m_state.sortResult = mail::MailSorter::Ergebnis{.lauf = lauf,
                                                               .gewollt = int(ticked.size()),
                                                               .bestaetigt = int(ticked.size()),
                                                               .nichtBestaetigt = {},
                                                               .geaendertSeitProbelauf = 0,
                                                               .probleme = {},
                                                               .gestoppt = false};
        QSet<QString> ids;
        for (const mail::MailPlanZeile& row : ticked)
            ids.insert(row.id());
        std::erase_if(m_mail.m_state.plan, [&ids](const mail::MailPlanZeile& row) { return ids.contains(row.id()); });
        m_mail.m_state.sorting = false;
        Q_EMIT m_mail.planChanged();
        co_return;
    }
    if (!m_mail.m_setup.networkAllowed) {
        m_mail.m_state.sorting = false;
        Q_EMIT m_mail.planChanged();
        co_return;
    }
    QPointer self(&m_mail);
    const std::vector<MailZugang> access = co_await m_mail.zugaenge(m_mail.accounts());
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
        m_mail.m_state.sortProblem = QString::number(left)
            + QStringLiteral(" mails stayed: their account has no app password in the keyring.");
    const std::function<mail::MailSorter::Ergebnis()> sorting =
        [groups, lauf, log = mail::SortLog(m_mail.m_setup.logPath), connect = m_mail.m_setup.connect,
         stop = m_mail.m_stop.get_token()] {
            return mail::MailSorter::einsortieren(groups, log, lauf, mail::ImapMailboxSession::opener(connect), stop);
        };
    try {
        m_mail.m_state.sortResult = co_await runOnIoPool(sorting);
    } catch (...) {
        if (!self)
            co_return;
        m_mail.m_state.sortProblem = MailProblemText::plain(std::current_exception());
    }
    if (!self)
        co_return;
    co_await loadRuns();
    if (!self)
        co_return;
    const auto result = m_mail.m_state.sortResult;
    const auto problem = m_mail.m_state.sortProblem;
    // The mails the user kept back stay kept back in the plan made after the run.
    const QSet<QString> keptBack = m_mail.m_state.unticked;
    co_await makePlan();
    if (!self)
        co_return;
    m_mail.m_state.sortResult = result;
    m_mail.m_state.sortProblem = problem;
    for (const mail::MailPlanZeile& row : m_mail.m_state.plan)
        if (keptBack.contains(row.id()))
            m_mail.m_state.unticked.insert(row.id());
    m_mail.m_state.sorting = false;
    Q_EMIT m_mail.planChanged();
}

QCoro::Task<> MailStoreSortPlan::loadRuns()
{
    if (m_mail.m_state.seeded)
        co_return;
    QPointer self(&m_mail);
    const std::function<std::vector<mail::SortLauf>()> reading = [log = mail::SortLog(m_mail.m_setup.logPath)] {
        return log.laeufe();
    };
    std::vector<mail::SortLauf> runs = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    m_mail.m_state.runs = std::move(runs);
    Q_EMIT m_mail.runsChanged();
}

QCoro::Task<> MailStoreSortPlan::undo(QString lauf)
{
    if (m_mail.m_state.undoing)
        co_return;
    m_mail.m_state.undoing = lauf;
    Q_EMIT m_mail.runsChanged();
    if (m_mail.m_state.seeded) {
        m_mail.m_state.undoResults.insert(
            lauf,
            {.lauf = lauf, .moeglich = 1, .bestaetigt = 1, .nichtBestaetigt = {}, .ohneLabel = 0, .probleme = {}});
        const auto run = std::find_if(m_mail.m_state.runs.begin(), m_mail.m_state.runs.end(),
                                      [&lauf](const mail::SortLauf& each) { return each.id == lauf; });
        if (run != m_mail.m_state.runs.end())
            run->zurueckgeholt = true;
        m_mail.m_state.undoing.reset();
        Q_EMIT m_mail.runsChanged();
        co_return;
    }
    if (!m_mail.m_setup.networkAllowed) {
        m_mail.m_state.undoing.reset();
        Q_EMIT m_mail.runsChanged();
        co_return;
    }
    QPointer self(&m_mail);
    const std::vector<MailZugang> access = co_await m_mail.zugaenge(m_mail.accounts());
    if (!self)
        co_return;
    const std::function<mail::MailSorter::ZurueckErgebnis()> undoing =
        [lauf, access, log = mail::SortLog(m_mail.m_setup.logPath), connect = m_mail.m_setup.connect,
         stop = m_mail.m_stop.get_token()] {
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
    m_mail.m_state.undoResults.insert(lauf, result);
    co_await loadRuns();
    if (!self)
        co_return;
    m_mail.m_state.undoing.reset();
    Q_EMIT m_mail.runsChanged();
}

} // namespace tavrin
