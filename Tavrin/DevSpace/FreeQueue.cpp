/*
 * Keeps removal jobs in the order they were queued and works through them with one coroutine,
 * which hands each job to a callback and waits for its final state. Queuing starts that coroutine
 * unless it is already working, and it ends once no job waits. The job list is shared by the
 * coroutine and the public calls, so it can change at each signal or suspension. The history is
 * trimmed only when the worker ends, so it can grow past its limit during a long run.
 */
#include "Tavrin/DevSpace/FreeQueue.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace tavrin {

FreeQueue::FreeQueue(Clock clock, QObject* parent) : QObject(parent), m_clock(std::move(clock))
{
}

std::vector<FreeJob> FreeQueue::open() const
{
    std::vector<FreeJob> waiting;
    std::copy_if(m_jobs.begin(), m_jobs.end(), std::back_inserter(waiting),
                 [](const FreeJob& job) { return job.state.open(); });
    return waiting;
}

void FreeQueue::enqueue(const std::vector<FreeWork>& works)
{
    std::set<QString> openKeys;
    for (const FreeJob& job : m_jobs)
        if (job.state.open())
            openKeys.insert(job.work.key());
    bool added = false;
    for (const FreeWork& work : works) {
        if (openKeys.count(work.key()))
            continue;
        m_jobs.push_back({QUuid::createUuid(), work, FreeState::waiting(), std::nullopt});
        added = true;
    }
    if (added)
        Q_EMIT jobsChanged();
    // Without a perform callback the jobs stay waiting; setting one later does not start them, but
    // the next call here does, even with an empty list.
    if (!m_working && m_perform)
        run(); // detached: the worker ends by itself when no job waits
}

void FreeQueue::cancel(const QUuid& id)
{
    FreeJob* job = find(id);
    if (!job || job->state.kind != FreeState::Kind::waiting)
        return;
    job->state = FreeState::cancelled();
    job->finishedAt = m_clock();
    Q_EMIT jobsChanged();
}

FreeQueue::Freed FreeQueue::freed(const QDateTime& since) const
{
    Freed freed;
    for (const FreeJob& job : m_jobs) {
        if (job.state.kind != FreeState::Kind::done)
            continue;
        // A job that ended exactly at `since` counts; one without an end time counts only when
        // `since` is invalid.
        if (job.finishedAt && *job.finishedAt < since)
            continue;
        if (!job.finishedAt && since.isValid())
            continue;
        freed.bytes += job.state.bytes;
        ++freed.jobs;
    }
    return freed;
}

std::optional<FreeState> FreeQueue::state(const QString& key) const
{
    // New jobs are appended, so walking backwards meets the newest first; passing over cancelled
    // ones lets an earlier result show again.
    for (auto job = m_jobs.crbegin(); job != m_jobs.crend(); ++job)
        if (job->state.kind != FreeState::Kind::cancelled && job->work.key() == key)
            return job->state;
    return std::nullopt;
}

void FreeQueue::forgetSkipped(const QDateTime& before, const std::function<bool(const FreeWork&)>& measured)
{
    const auto stale = [&before, &measured](const FreeJob& job) {
        return job.state.kind == FreeState::Kind::skipped && job.finishedAt && *job.finishedAt < before
            && measured(job.work);
    };
    if (std::erase_if(m_jobs, stale) > 0)
        Q_EMIT jobsChanged();
}

FreeJob* FreeQueue::find(const QUuid& id)
{
    // The pointer returned is good only until the list next grows or shrinks.
    const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [&id](const FreeJob& j) { return j.id == id; });
    return job == m_jobs.end() ? nullptr : &*job;
}

QCoro::Task<> FreeQueue::run()
{
    QPointer<FreeQueue> self(this);
    m_working = true;
    while (m_perform) {
        const auto next = std::find_if(m_jobs.begin(), m_jobs.end(),
                                       [](const FreeJob& job) { return job.state.kind == FreeState::Kind::waiting; });
        if (next == m_jobs.end())
            break;
        next->state = FreeState::running();
        // Copies outlive the signal and the wait below, during which a slot may queue more jobs
        // and so invalidate `next`.
        const QUuid id = next->id;
        const FreeWork work = next->work;
        Q_EMIT jobsChanged();
        // The local copy keeps the callable alive while its task is suspended, even if
        // setPerform() replaces the member.
        const Perform perform = m_perform;
        const FreeState state = co_await perform(work);
        if (!self)
            co_return;
        // Looked up again by id, since the list may have moved or lost the job meanwhile.
        FreeJob* job = find(id);
        if (!job)
            continue;
        job->state = state;
        job->finishedAt = m_clock();
        const FreeJob finished = *job;
        Q_EMIT jobsChanged();
        if (m_onFinish)
            m_onFinish(finished);
        if (!self)
            co_return;
    }
    // Cleared before pruning, whose signal may lead a slot to enqueue and need a new worker.
    m_working = false;
    prune();
}

void FreeQueue::prune()
{
    const auto finished = std::count_if(m_jobs.begin(), m_jobs.end(),
                                        [](const FreeJob& job) { return !job.state.open(); });
    if (finished <= static_cast<std::ptrdiff_t>(keptFinished))
        return;
    // With 43 finished jobs the surplus is 3, so the three nearest the front, the earliest queued,
    // go and open jobs stay.
    auto surplus = finished - static_cast<std::ptrdiff_t>(keptFinished);
    std::erase_if(m_jobs, [&surplus](const FreeJob& job) {
        if (surplus == 0 || job.state.open())
            return false;
        --surplus;
        return true;
    });
    Q_EMIT jobsChanged();
}

} // namespace tavrin
