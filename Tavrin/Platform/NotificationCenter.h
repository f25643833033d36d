#pragma once

// Where the application's local notifications go: the desktop's notification service, or a
// test double. The answers (a pressed action, a closed notification) arrive as signals on the
// GUI thread.

#include "Tavrin/Platform/LocalNotification.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace tavrin {

class NotificationCenter : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NotificationCenter)
public:
    using Delivered = std::function<void(Result<quint32>)>;

    explicit NotificationCenter(QObject* parent = nullptr) : QObject(parent) {}

    // Hands the notification to the system; `delivered` gets the notification's id once the
    // system accepted it, or the reason it did not. Never blocks.
    virtual void post(const LocalNotification& notification, Delivered delivered) = 0;
    // post() for a coroutine: the notification's id once accepted, or why it was not.
    QCoro::Task<Result<quint32>> posted(LocalNotification notification);

Q_SIGNALS:
    void actionInvoked(quint32 id, const QString& actionKey);
    void closed(quint32 id);
};

} // namespace tavrin
