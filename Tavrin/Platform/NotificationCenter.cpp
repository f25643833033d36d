#include "Tavrin/Platform/NotificationCenter.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>

namespace tavrin {

namespace {

// The one answer to a posting. A center that goes before it answers (the application's
// delegate owns it and ends at the quit) drops its callback unanswered: the posting then
// ends with a failure instead of waiting for ever.
class PendingPosting final {
public:
    PendingPosting() { m_promise.start(); }
    ~PendingPosting()
    {
        if (!m_answered)
            answer(Result<quint32>::failure(QStringLiteral("the notification service went before it answered")));
    }
    Q_DISABLE_COPY_MOVE(PendingPosting)

    QFuture<Result<quint32>> future() { return m_promise.future(); }
    void answer(Result<quint32> outcome)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_promise.addResult(std::move(outcome));
        m_promise.finish();
    }

private:
    QPromise<Result<quint32>> m_promise;
    bool m_answered = false;
};

} // namespace

QCoro::Task<Result<quint32>> NotificationCenter::posted(LocalNotification notification)
{
    auto pending = std::make_shared<PendingPosting>();
    QFuture<Result<quint32>> delivered = pending->future();
    post(notification, [pending](Result<quint32> outcome) { pending->answer(std::move(outcome)); });
    pending.reset(); // the callback alone keeps it: dropped unanswered, it answers the failure
    const Result<quint32> outcome = co_await delivered;
    co_return outcome;
}

} // namespace tavrin
