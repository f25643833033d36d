#pragma once

// The sort plan part of the mail slice: the dry run over the unread Inbox mail, the moves the
// user ticked, the run, the sort log and its undo. Owned by the slice (MailStore).

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

namespace tavrin {

class MailStore;

class MailStoreSortPlan final {
public:
    explicit MailStoreSortPlan(MailStore& mail) : m_mail(mail) {}
    MailStoreSortPlan(const MailStoreSortPlan&) = delete;
    MailStoreSortPlan& operator=(const MailStoreSortPlan&) = delete;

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

private:
    MailStore& m_mail;
};

} // namespace tavrin
