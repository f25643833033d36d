#include "common/BlockingHttp.h"

#include "common/Cancelled.h"
#include "common/EventLoopThread.h"
#include "common/QuitStop.h"

#include <QHash>
#include <QLocale>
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
                  Bounds bounds, std::shared_ptr<std::promise<Outcome>> done)
    {
        const quint64 id = ++m_lastId;
        m_thread.post(
            [this, id, request, method, body, bounds, done] { send(id, request, method, body, bounds, done); });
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
    static void capBody(QNetworkReply* reply, qint64 maxBody)
    {
        const auto refuse = [reply] {
            reply->setProperty("tooLarge", true);
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBody, refuse] {
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid() && announced.toLongLong() > maxBody)
                refuse();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [maxBody, refuse](qint64 received, qint64 total) {
                             if (received > maxBody || total > maxBody)
                                 refuse();
                         });
    }

    static void limitTime(QNetworkReply* reply, std::chrono::milliseconds deadline)
    {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply] {
            reply->setProperty("timedOut", true);
            reply->abort();
        });
        timer->start(deadline);
    }

    // A redirect is followed only where the caller kept it to the same origin.
    static QNetworkRequest withoutRedirects(QNetworkRequest request)
    {
        if (request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt()
            != QNetworkRequest::SameOriginRedirectPolicy)
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        return request;
    }

    // Reads the body as it comes into `head`, up to `maxBody` bytes, and then stops the reply.
    static void keepHead(QNetworkReply* reply, qint64 maxBody, const std::shared_ptr<QByteArray>& head)
    {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBody, head] {
            if (reply->property("cut").toBool())
                return;
            *head += reply->read(maxBody - head->size());
            if (head->size() >= maxBody) {
                reply->setProperty("cut", true);
                reply->abort();
            }
        });
    }

    void send(quint64 id, const QNetworkRequest& request, const QByteArray& method,
              const std::optional<QByteArray>& body, Bounds bounds, const std::shared_ptr<std::promise<Outcome>>& done)
    {
        QNetworkReply* reply = begin(withoutRedirects(request), method, body);
        reply->setProperty(exchangeProperty, id);
        std::shared_ptr<QByteArray> head;
        if (bounds.past == PastBounds::keepHead) {
            head = std::make_shared<QByteArray>();
            keepHead(reply, bounds.maxBodyBytes, head);
        } else {
            capBody(reply, bounds.maxBodyBytes);
        }
        m_replies.insert(id, {reply, done, head});
        limitTime(reply, bounds.deadline);
        reply->setProperty("deadline", qint64(bounds.deadline.count()));
        reply->setProperty("cap", bounds.maxBodyBytes);
    }

    static QString timeOutText(QNetworkReply* reply)
    {
        return QStringLiteral("No whole answer came within %1 s.")
            .arg(QLocale::c().toString(reply->property("deadline").toLongLong() / 1000.0));
    }

    // The answer with the head of its body, as far as it came: cut at the cap or the deadline.
    static Answer headOf(QNetworkReply* reply, QByteArray head)
    {
        Answer answer;
        answer.headers = reply->rawHeaderPairs();
        answer.url = reply->url();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        answer.status = status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
        const qint64 cap = reply->property("cap").toLongLong();
        answer.cut = reply->property("cut").toBool();
        if (!answer.cut)
            head += reply->read(cap - head.size());
        answer.body = std::move(head);
        if (reply->property("timedOut").toBool()) {
            answer.timedOut = true;
            answer.cut = true;
            answer.error = QNetworkReply::TimeoutError;
            answer.errorText = timeOutText(reply);
        } else if (!answer.cut) {
            answer.error = reply->error();
            answer.errorText = reply->errorString();
        }
        return answer;
    }

    static Answer answerOf(QNetworkReply* reply)
    {
        Answer answer;
        answer.headers = reply->rawHeaderPairs();
        answer.url = reply->url();
        if (reply->property("timedOut").toBool()) {
            answer.timedOut = true;
            answer.error = QNetworkReply::TimeoutError;
            answer.errorText = timeOutText(reply);
            return answer;
        }
        if (reply->property("tooLarge").toBool()) {
            answer.tooLarge = true;
            answer.error = QNetworkReply::UnknownContentError;
            answer.errorText = QStringLiteral("The answer is larger than %1 and was not read.")
                                   .arg(QLocale::c().formattedDataSize(reply->property("cap").toLongLong(), 0));
            return answer;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        answer.status = status.isValid() ? std::optional<int>(status.toInt()) : std::nullopt;
        answer.body = reply->readAll();
        answer.error = reply->error();
        answer.errorText = reply->errorString();
        return answer;
    }

    void finished(QNetworkReply* reply)
    {
        const Pending pending = m_replies.take(reply->property(exchangeProperty).toULongLong());
        const std::shared_ptr<std::promise<Outcome>>& done = pending.done;
        if (!done) {
            reply->deleteLater();
            return;
        }
        // Nothing (credentials, connections) outlives the exchanges that needed it.
        if (m_replies.isEmpty())
            manager().clearAccessCache();
        Outcome outcome;
        outcome.answer = pending.head ? headOf(reply, *pending.head) : answerOf(reply);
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
        std::shared_ptr<QByteArray> head; // keepHead: the body read so far
    };
    QHash<quint64, Pending> m_replies;
};

} // namespace

QByteArray Answer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Answer exchange(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, Bounds bounds,
                std::stop_token stop)
{
    return exchange(request, postBody ? QByteArray("POST") : QByteArray("GET"), postBody, bounds, std::move(stop));
}

Answer exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                Bounds bounds, std::stop_token stop)
{
    throwIfCancelled(stop);
    NetworkThread& network = NetworkThread::shared();
    auto done = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> answered = done->get_future();
    const quint64 id = network.start(request, method, body, bounds, done);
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
