#pragma once

// Progress from a job on another thread to a receiver: each report becomes a queued call on
// the receiver's thread, delivered in the order the job made them, and dropped when the
// receiver is gone by then. Copies share one delivery; hand them to the job by value.

#include "common/CallTarget.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>

namespace tavrin {

template <typename Value>
class ProgressRelay final {
public:
    // Made on the receiver's thread; `deliver` runs there, and only while `receiver` lives.
    ProgressRelay(QObject* receiver, std::function<void(const Value&)> deliver)
        : m_target(std::make_shared<Target>(receiver, std::move(deliver)))
    {
        Q_ASSERT(receiver && receiver->thread() == QThread::currentThread());
    }

    // Safe from any thread.
    void operator()(Value value) const
    {
        m_target->anchor->post([target = m_target, value = std::move(value)] {
            if (target->receiver)
                target->deliver(value);
        });
    }

private:
    struct Target {
        Target(QObject* receiver, std::function<void(const Value&)> deliver)
            : anchor(new CallTarget, [](CallTarget* object) { object->deleteLater(); }),
              receiver(receiver),
              deliver(std::move(deliver))
        {
        }
        // Receives the queued calls on the receiver's thread: unlike the receiver, it lives
        // as long as a report may still be queued for it.
        std::shared_ptr<CallTarget> anchor;
        QPointer<QObject> receiver; // read on the receiver's thread only
        std::function<void(const Value&)> deliver;
    };

    std::shared_ptr<Target> m_target;
};

} // namespace tavrin
