#include "Tavrin/Platform/NotificationCenter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

namespace tavrin {

QCoro::Task<Result<quint32>> NotificationCenter::posted(LocalNotification notification)
{
    auto promise = std::make_shared<QPromise<Result<quint32>>>();
    QFuture<Result<quint32>> delivered = promise->future();
    promise->start();
    post(notification, [promise](Result<quint32> outcome) {
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    const Result<quint32> outcome = co_await delivered;
    co_return outcome;
}

} // namespace tavrin
