/*
 * Polls the memory pressure with a timer, reads it off the calling thread and passes each level
 * found to take, which signals differences only.
 */
#include "Tavrin/Disk/MemoryWatch.h"

#include "Tavrin/Disk/MemoryPressure.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

namespace tavrin {

MemoryWatch::MemoryWatch(QObject* parent) : QObject(parent)
{
}

void MemoryWatch::start(std::chrono::milliseconds interval, QString file)
{
    if (m_timer)
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(interval);
    const auto read = [this, file] {
        // A tick during an unfinished read is dropped, so slow reads don't pile up.
        if (m_reading)
            return;
        m_reading = true;
        // The lambda captures nothing: its parameters live in the coroutine's frame, while
        // captures would die with the temporary lambda at the first suspension.
        [](QPointer<MemoryWatch> self, QString path) -> QCoro::Task<> {
            auto job = [path] { return MemoryPressure::read(path); };
            const auto level = co_await runOnIoPool(std::move(job));
            if (!self)
                co_return;
            self->m_reading = false;
            if (level)
                self->take(*level);
        }(QPointer(this), file);
    };
    connect(m_timer, &QTimer::timeout, this, read);
    m_timer->start();
    read();
}

void MemoryWatch::take(DiskLevel level)
{
    const DiskLevel old = m_level;
    if (level == old)
        return;
    // Stored before the signals, so a slot that asks level() gets the new one.
    m_level = level;
    Q_EMIT changed();
    if (level > old)
        Q_EMIT rose(level);
}

} // namespace tavrin
