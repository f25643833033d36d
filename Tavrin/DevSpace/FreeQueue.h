#pragma once

// The removals the user chose, run one at a time on the GUI thread's event loop while `perform`
// does each one elsewhere, with a short history of what each achieved. In memory only.
//
// The owner sets `perform` (one removal, answering the job's final state: done, trashed or
// skipped) and `onFinish`; pages read jobs(), cancel waiting jobs and ask state(of:) for a row.

#include "Tavrin/DevSpace/FreeWork.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class FreeQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeQueue)

public:
    using Perform = std::function<QCoro::Task<FreeState>(FreeWork)>;
    using OnFinish = std::function<void(const FreeJob&)>;
    using Clock = std::function<QDateTime()>;

    // Finished jobs kept once the worker ends.
    static constexpr std::size_t keptFinished = 40;

    // `clock` stamps a job's end: its owner's (the store's for the slice's queue).
    explicit FreeQueue(Clock clock, QObject* parent = nullptr);

    const std::vector<FreeJob>& jobs() const { return m_jobs; }
    std::vector<FreeJob> open() const;
    bool working() const { return m_working; }
    void setPerform(Perform perform) { m_perform = std::move(perform); }
    void setOnFinish(OnFinish onFinish) { m_onFinish = std::move(onFinish); }
    bool hasPerform() const { return static_cast<bool>(m_perform); }

    // Queues the works whose key has no open job, and starts the worker when it can.
    void enqueue(const std::vector<FreeWork>& works);
    // Cancels the job if it still waits.
    void cancel(const QUuid& id);
    struct Freed {
        qint64 bytes = 0;
        int jobs = 0;
    };
    // The bytes of the jobs done at or after `since`.
    Freed freed(const QDateTime& since) const;
    // The state of the newest job for the key that was not cancelled.
    std::optional<FreeState> state(const QString& key) const;
    // Drops the skipped jobs of the works `measured` covers that ended before `before`: a
    // measurement begun since says anew what holds them.
    void forgetSkipped(const QDateTime& before, const std::function<bool(const FreeWork&)>& measured);

Q_SIGNALS:
    // jobs() changed: a job was queued, started, finished, cancelled or pruned.
    void jobsChanged();

private:
    QCoro::Task<> run();
    FreeJob* find(const QUuid& id);
    void prune();

    std::vector<FreeJob> m_jobs;
    Perform m_perform;
    OnFinish m_onFinish;
    Clock m_clock;
    bool m_working = false;
};

} // namespace tavrin
