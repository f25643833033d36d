#pragma once

// The tester's checklist as the panel works it: the tasks of the last good load, the one task
// being worked through with a verdict and a note per step, and the send of that run. Each load
// carries a number, and a load that started earlier never replaces the list of a later one, so
// a slow answer cannot bring back a list from before a sent run. GUI thread only.

#include "QuillonKit/Checklists/ChecklistStepResult.h"
#include "QuillonKit/Checklists/ChecklistTask.h"
#include "QuillonKit/KitSource.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class QVNChecklistModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNChecklistModel)

public:
    using Fetch = std::function<QCoro::Task<std::vector<ChecklistTask>>()>;
    using Submit = std::function<QCoro::Task<QString>(QString taskId, std::vector<ChecklistStepResult> results,
                                                      std::optional<QString> summary)>;

    // The checklist of the kit `kits` answers: an empty list without a kit or before sign-in.
    static Fetch kitFetch(KitSource kits);
    // The run submission of the kit `kits` answers: missingActiveSession without a kit.
    static Submit kitSubmit(KitSource kits);

    QVNChecklistModel(Fetch fetch, Submit submit, QObject* parent = nullptr);

    const std::vector<ChecklistTask>& tasks() const { return m_tasks; }
    bool loading() const { return m_loadsRunning > 0; }
    const std::optional<ChecklistTask>& current() const { return m_current; }
    const std::map<qint64, bool>& verdicts() const { return m_verdicts; }
    const std::map<qint64, QString>& notes() const { return m_notes; }
    const QString& summary() const { return m_summary; }
    bool sending() const { return m_sending; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& lastStatus() const { return m_lastStatus; }

    void setNote(qint64 step, const QString& text);
    void setSummary(const QString& summary);

    int openCount() const;
    std::optional<qint64> nextOpenStep() const;
    int answeredCount() const { return int(m_verdicts.size()); }
    bool canSend() const { return m_current && !m_verdicts.empty() && !m_sending; }
    std::vector<ChecklistStepResult> stepResults() const;

    // Never throws; a failed load is logged and leaves the list as it was.
    QCoro::Task<> load();
    void open(const ChecklistTask& task);
    void backToList();
    // The same verdict again withdraws it.
    void set(qint64 step, bool passed);
    // True when the service recorded the run.
    QCoro::Task<bool> send();

Q_SIGNALS:
    void changed();

private:
    void takeLoaded(quint64 number, std::vector<ChecklistTask> tasks);

    Fetch m_fetch;
    Submit m_submit;
    std::vector<ChecklistTask> m_tasks;
    int m_loadsRunning = 0;
    quint64 m_loadsStarted = 0;
    // The number of the load whose list is shown; a load with a lower one is dropped.
    quint64 m_shownLoad = 0;
    std::optional<ChecklistTask> m_current;
    std::map<qint64, bool> m_verdicts;
    std::map<qint64, QString> m_notes;
    QString m_summary;
    bool m_sending = false;
    std::optional<QString> m_error;
    std::optional<QString> m_lastStatus;
};

} // namespace tavrin::quillon
