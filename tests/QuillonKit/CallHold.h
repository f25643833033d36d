#pragma once

// A hold the test opens: while closed, whatever passes it parks until release(). Its signal is
// public, so that a queued wait on it carries no private-signal argument.

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

namespace tavrin::quillon::kittest {

class CallHold final : public QObject {
    Q_OBJECT
public:
    bool closed = false;
    void release()
    {
        closed = false;
        Q_EMIT released();
    }
    QCoro::Task<> pass()
    {
        if (closed)
            co_await qCoro(this, &CallHold::released);
    }
Q_SIGNALS:
    void released();
};

} // namespace tavrin::quillon::kittest
