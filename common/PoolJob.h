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
    // Queues `work` on `pool`; the pool deletes the job once it has run.
    static void start(QThreadPool& pool, std::function<void()> work);

    ~PoolJob() override;
    Q_DISABLE_COPY_MOVE(PoolJob)

    void run() override;

private:
    explicit PoolJob(std::function<void()> work);

    std::function<void()> m_work;
};

} // namespace tavrin
