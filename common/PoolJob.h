#pragma once

// One job for a QThreadPool, handed to the pool thread in a way ThreadSanitizer can follow
// (common/ThreadHandOff.h); QThreadPool::start(std::function) and QtConcurrent::run hand
// theirs over through Qt's own, unseen, locking.

#include <QRunnable>
#include <QThreadPool>

#include <functional>

namespace tavrin {

class PoolJob final : public QRunnable {
public:
    // Queues `work` on `pool`; the pool deletes the job once it has run. A job the pool drops
    // unstarted (QThreadPool::clear(), as the program ends) calls `dropped` instead, on the
    // thread that dropped it.
    static void start(QThreadPool& pool, std::function<void()> work, std::function<void()> dropped = {});

    ~PoolJob() override;
    Q_DISABLE_COPY_MOVE(PoolJob)

    void run() override;

private:
    PoolJob(std::function<void()> work, std::function<void()> dropped);

    std::function<void()> m_work;
    std::function<void()> m_dropped;
    bool m_ran = false;
};

} // namespace tavrin
