#include "common/BlockingHttp.h"

#include "common/Cancelled.h"
#include "common/EventLoopThread.h"
#include "common/QuitStop.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>

namespace tavrin::BlockingHttp {

namespace {

struct Outcome {
    Answer answer;
    bool cancelled = false;
};

// The number of the exchange a reply belongs to.
constexpr char exchangeProperty[] = "exchange";

// Everything here but the thread itself is touched on the network thread only.
class NetworkThread final {
public:
    static NetworkThread& shared()
    {
        static NetworkThread thread;
        return thread;
    }

    quint64 start(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                  std::optional<std::chrono::milliseconds> deadline, std::optional<qint64> maxBody,
                  std::shared_ptr<std::promise<Outcome>> done)
    {
        const quint64 id = ++m_lastId;
        m_thread.post([this, id, request, method, body, deadline, maxBody, done] {
            send(id, request, method, body, deadline, done);
            if (maxBody)
                capBody(id, *maxBody);
        });
        return id;
    }

    void abort(quint64 id)
    {
        m_thread.post([this, id] {
            // A reply that has finished is gone from the table: nothing left to stop.
            if (const auto found = m_replies.constFind(id); found != m_replies.cend()) {
                found->reply->setProperty("cancelled", true);
                found->reply->abort();
            }
        });
    }

private:
    NetworkThread() : m_thread(QStringLiteral("network")) {}

    QNetworkAccessManager& manager()
    {
        if (!m_manager) {
            // Made on the network thread, and kept to the end of the process with it.
            m_manager = new QNetworkAccessManager;
            m_manager->setCookieJar(nullptr);
            // One connection for every reply, made once and never dropped: a connection made per
            // reply would have its slot object freed by whichever thread of Qt's HTTP machinery
            // cleans the reply's connections last, a hand-over our code cannot order.
            QObject::connect(m_manager, &QNetworkAccessManager::finished, m_manager,
                             [this](QNetworkReply* reply) { finished(reply); });
        }
        return *m_manager;
    }

    QNetworkReply* begin(const QNetworkRequest& request, const QByteArray& method,
                         const std::optional<QByteArray>& body)
    {
        if (method == "GET" && !body)
            return manager().get(request);
        if (method == "POST")
            return manager().post(request, body.value_or(QByteArray()));
        if (body)
            return manager().sendCustomRequest(request, method, *body);
        return manager().sendCustomRequest(request, method);
    }

    // Aborts the reply once its announced or received body passes `maxBody`, before it is all
    // held in memory.
    void capBody(quint64 id, qint64 maxBody)
    {
        const auto found = m_replies.constFind(id);
        if (found == m_replies.cend())
            return;
        QNetworkReply* reply = found->reply;
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, maxBody](qint64 received, qint64 total) {
                             if (received <= maxBody && total <= maxBody)
                                 return;
                             reply->setProperty("tooLarge", true);
                             reply->abort();
                         });
    }

    void send(quint64 id, const QNetworkRequest& request, const QByteArray& method,
              const std::optional<QByteArray>& body, std::optional<std::chrono::milliseconds> deadline,
              const std::shared_ptr<std::promise<Outcome>>& done)
    {
        QNetworkReply* reply = begin(request, method, body);
        reply->setProperty(exchangeProperty, id);
        m_replies.insert(id, {reply, done});
        if (deadline) {
            auto* timer = new QTimer(reply);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, reply, [reply] {
                reply->setProperty("timedOut", true);
                reply->abort();
            });
            timer->start(*deadline);
        }
    }

    void finished(QNetworkReply* reply)
    {
        const std::shared_ptr<std::promise<Outcome>> done =
            m_replies.take(reply->property(exchangeProperty).toULongLong()).done;
        if (!done) {
            reply->deleteLater();
            return;
        }
        // Nothing (credentials, connections) outlives the exchanges that needed it.
        if (m_replies.isEmpty())
            manager().clearAccessCache();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        Outcome outcome;
        outcome.answer.status = status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
        outcome.answer.tooLarge = reply->property("tooLarge").toBool();
        if (!outcome.answer.tooLarge)
            outcome.answer.body = reply->readAll();
        outcome.answer.error = reply->error();
        outcome.answer.errorText = reply->errorString();
        outcome.answer.timedOut = reply->property("timedOut").toBool();
        outcome.answer.headers = reply->rawHeaderPairs();
        outcome.cancelled = reply->property("cancelled").toBool();
        reply->deleteLater();
        done->set_value(std::move(outcome));
    }

    EventLoopThread m_thread;
    std::atomic<quint64> m_lastId{0};
    QNetworkAccessManager* m_manager = nullptr;
    struct Pending {
        QNetworkReply* reply = nullptr;
        std::shared_ptr<std::promise<Outcome>> done;
    };
    QHash<quint64, Pending> m_replies;
};

} // namespace

Answer exchange(const QNetworkRequest& request, const std::optional<QByteArray>& postBody,
                std::optional<std::chrono::milliseconds> deadline, std::stop_token stop)
{
    return exchange(request, postBody ? QByteArray("POST") : QByteArray("GET"), postBody, deadline, std::move(stop));
}

Answer exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                std::optional<std::chrono::milliseconds> deadline, std::stop_token stop,
                std::optional<qint64> maxBodyBytes)
{
    throwIfCancelled(stop);
    NetworkThread& network = NetworkThread::shared();
    auto done = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> answered = done->get_future();
    const quint64 id = network.start(request, method, body, deadline, maxBodyBytes, done);
    Outcome outcome;
    {
        const auto abort = [&network, id] { network.abort(id); };
        const std::stop_callback onStop(stop, abort);
        const std::stop_callback onQuit(quitStop::token(), abort);
        outcome = answered.get();
    }
    if (outcome.cancelled)
        throw Cancelled();
    return std::move(outcome.answer);
}

} // namespace tavrin::BlockingHttp
