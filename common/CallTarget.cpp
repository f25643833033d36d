#include "common/CallTarget.h"

#include "common/ThreadHandOff.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

namespace tavrin {

namespace {

QEvent::Type callEventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class CallEvent final : public QEvent {
public:
    explicit CallEvent(std::function<void()> work) : QEvent(callEventType()), m_work(std::move(work)) {}
    // Also reached without event(), when the target goes with the call still queued.
    ~CallEvent() override { threadHandOff::acquired(this); }
    Q_DISABLE_COPY_MOVE(CallEvent)

    void run() const { m_work(); }

private:
    std::function<void()> m_work;
};

std::atomic<quint64> posts{0};

} // namespace

CallTarget::CallTarget(QObject* parent) : QObject(parent)
{
}

void CallTarget::post(std::function<void()> work)
{
    auto* call = new CallEvent(std::move(work));
    threadHandOff::released(call);
    posts.fetch_add(1, std::memory_order_relaxed);
    QCoreApplication::postEvent(this, call);
}

quint64 CallTarget::postsMade()
{
    return posts.load(std::memory_order_relaxed);
}

bool CallTarget::event(QEvent* event)
{
    // Before the type is read: the event may be one that post() made on another thread.
    threadHandOff::acquired(event);
    if (event->type() != callEventType())
        return QObject::event(event);
    static_cast<const CallEvent*>(event)->run();
    return true;
}

} // namespace tavrin
