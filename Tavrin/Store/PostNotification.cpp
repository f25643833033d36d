/*
 * Turns the notification centre's callback into a result that a coroutine can await, by way of a
 * promise and its future.
 */
#include "Tavrin/Store/PostNotification.h"

#include "Tavrin/Platform/NotificationCenter.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

namespace tavrin {

QCoro::Task<Result<quint32>> postNotification(NotificationCenter& center, LocalNotification notification)
{
    // QPromise can only be moved; the shared pointer lets a copyable callback own it.
    auto promise = std::make_shared<QPromise<Result<quint32>>>();
    QFuture<Result<quint32>> delivered = promise->future();
    promise->start();
    center.post(notification, [promise](Result<quint32> outcome) {
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    const Result<quint32> outcome = co_await delivered;
    co_return outcome;
}

} // namespace tavrin
