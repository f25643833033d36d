#include "Tavrin/Store/BoundedTaskGroup.h"

#include "Tavrin/Store/StoreLog.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroSignal>

namespace tavrin {

BoundedTaskGroup::BoundedTaskGroup(int limit, QObject* parent) : QObject(parent), m_limit(std::max(1, limit))
{
}

void BoundedTaskGroup::add(Job job)
{
    m_waiting.push_back(std::move(job));
}

QCoro::Task<> BoundedTaskGroup::run(std::function<bool()> startMore)
{
    m_startMore = std::move(startMore);
    while (m_running < m_limit && !m_waiting.empty() && m_startMore())
        startNext();
    if (m_running == 0)
        co_return;
    co_await qCoro(this, &BoundedTaskGroup::drained);
}

void BoundedTaskGroup::startNext()
{
    Job job = std::move(m_waiting.front());
    m_waiting.pop_front();
    ++m_running;
    runOne(std::move(job)); // detached: it ends by itself; the last one reports drained()
}

QCoro::Task<> BoundedTaskGroup::runOne(Job job)
{
    // A job that throws after all still ends: the group goes on and run() still returns.
    try {
        QCoro::Task<> task = job();
        co_await task;
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcStore(), QtCriticalMsg,
                             QStringLiteral("A grouped job failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        WibbeltLogger::write(lcStore(), QtCriticalMsg, QStringLiteral("A grouped job failed"));
    }
    --m_running;
    if (!m_waiting.empty() && m_startMore())
        startNext();
    // Queued, so that this frame has ended before run() resumes and its caller drops the group.
    if (m_running == 0)
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT drained(); }, Qt::QueuedConnection);
}

} // namespace tavrin
