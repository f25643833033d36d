#include "common/SerialLane.h"

#include "common/CommonLog.h"
#include "common/IoThreadPool.h"
#include "common/PoolJob.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace tavrin {

// One job in the lane. Whoever claims it first decides its fate: the lane runs it, or a stop
// drops it; never both.
struct SerialLane::Entry {
    Entry(std::function<void()> runIt, std::function<void()> dropIt)
        : work(std::move(runIt)), dropped(std::move(dropIt))
    {
    }

    bool claim() { return !claimed.exchange(true); }

    // A stop's callback: runs on the thread that requested the stop, or at once when the stop
    // was requested before the job joined the lane.
    struct Drop {
        Entry* entry;
        void operator()() const noexcept
        {
            if (entry->claim() && entry->dropped)
                entry->dropped();
        }
    };

    std::function<void()> work;
    std::function<void()> dropped;
    std::atomic<bool> claimed = false;
    // Last, so that they go first: their destruction waits for a callback under way.
    std::optional<std::stop_callback<Drop>> onStop;
    std::optional<std::stop_callback<Drop>> onQuit;
};

struct SerialLane::Queue {
    Queue(AtQuit whenQuitting, std::stop_token quitting) : atQuit(whenQuitting), quit(std::move(quitting)) {}

    const AtQuit atQuit;
    const std::stop_token quit;
    mutable std::mutex mutex;
    std::deque<std::shared_ptr<Entry>> waiting;
    bool draining = false; // a pool job is queued or runs the lane
};

SerialLane::SerialLane(AtQuit atQuit, std::stop_token quit) : m_queue(std::make_shared<Queue>(atQuit, std::move(quit)))
{
}

SerialLane::~SerialLane() = default;

PoolLaunch SerialLane::launch(std::stop_token stop) const
{
    return [queue = m_queue, stop = std::move(stop)](std::function<void()> work, std::function<void()> dropped) {
        add(queue, std::move(work), std::move(dropped), stop);
    };
}

void SerialLane::post(std::function<void()> job, std::stop_token stop)
{
    auto guarded = [job = std::move(job)] {
        try {
            job();
        } catch (const std::exception& error) {
            qCWarning(lcCommon).noquote() << QStringLiteral("A lane's job failed: ") + QString::fromUtf8(error.what());
        } catch (...) {
            qCWarning(lcCommon).noquote() << QStringLiteral("A lane's job failed");
        }
    };
    add(m_queue, std::move(guarded), {}, stop);
}

bool SerialLane::busy() const
{
    std::lock_guard lock(m_queue->mutex);
    return m_queue->draining;
}

void SerialLane::add(const std::shared_ptr<Queue>& queue, std::function<void()> work, std::function<void()> dropped,
                     const std::stop_token& stop)
{
    auto entry = std::make_shared<Entry>(std::move(work), std::move(dropped));
    // Made before the entry is queued and outside the lock: a stop already requested drops it here.
    entry->onStop.emplace(stop, Entry::Drop{entry.get()});
    if (queue->atQuit == AtQuit::Cancel)
        entry->onQuit.emplace(queue->quit, Entry::Drop{entry.get()});
    bool start = false;
    {
        std::lock_guard lock(queue->mutex);
        queue->waiting.push_back(std::move(entry));
        start = !std::exchange(queue->draining, true);
    }
    if (start)
        PoolJob::start(
            ioThreadPool(), [queue] { drain(queue); }, [queue] { dropAll(queue); });
}

void SerialLane::drain(const std::shared_ptr<Queue>& queue)
{
    for (;;) {
        std::shared_ptr<Entry> next;
        {
            std::lock_guard lock(queue->mutex);
            if (queue->waiting.empty()) {
                queue->draining = false;
                return;
            }
            next = std::move(queue->waiting.front());
            queue->waiting.pop_front();
        }
        if (next->claim())
            next->work(); // a call's work and a posted job catch what the job throws
    }
}

// The pool dropped the lane's job unstarted, as the program ends.
void SerialLane::dropAll(const std::shared_ptr<Queue>& queue)
{
    if (queue->atQuit == AtQuit::Finish) {
        drain(queue); // here, on the thread that ends the pool
        return;
    }
    std::deque<std::shared_ptr<Entry>> dropped;
    {
        std::lock_guard lock(queue->mutex);
        dropped.swap(queue->waiting);
        queue->draining = false;
    }
    for (const std::shared_ptr<Entry>& entry : dropped)
        Entry::Drop{entry.get()}();
}

} // namespace tavrin
