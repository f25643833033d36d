#pragma once

// The sort plan part of the mail slice: the dry run over the unread Inbox mail, the moves the
// user ticked, the run, the sort log and its undo. Owned by the slice (MailStore), which hands it
// its section of the state, the rest of the state to read and its accounts.

#include "Tavrin/Mail/MailAccountCalls.h"
#include "Tavrin/Mail/MailState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

namespace tavrin {

class MailStoreSortPlan final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MailStoreSortPlan)

public:
    // How old the plan may be before the sort page makes it again; the days a dry run looks back;
    // the most moves of one run.
    static constexpr qint64 freshSeconds = 300;
    static constexpr int planDays = 30;
    static constexpr int maxRun = 100;

    // `shown`: the slice's state, of which this changes only `sort`, its own section.
    MailStoreSortPlan(MailSortState& sort, const MailState& shown, const MailAccountCalls& calls)
        : m_sort(sort), m_shown(shown), m_calls(calls)
    {
    }

    // The sort page is shown: a dry run unless the plan is at most 300 s old.
    void openPlan();
    // The dry run over the unread Inbox mail of the last 30 days of every account.
    QCoro::Task<> makePlan();
    // Moves the ticked rows (1 to 100 of them), then reads the runs and a fresh plan.
    QCoro::Task<> runSort();
    QCoro::Task<> loadRuns();
    QCoro::Task<> undo(QString lauf);
    void setTicked(const QString& id, bool ticked);
    // Replaces the moves the user took out of the run.
    void setUnticked(QSet<QString> ids);

Q_SIGNALS:
    // The sort plan, its problems, the unticked rows, the run and its outcome.
    void planChanged();
    // The runs of the sort log and their undo.
    void runsChanged();

private:
    MailSortState& m_sort;
    const MailState& m_shown;
    const MailAccountCalls& m_calls;
    quint64 m_runsReadings = 0; // the log's readings begun; only the last one's runs show
};

} // namespace tavrin
