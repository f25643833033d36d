/*
 * Runs the connection as a cycle of coroutines: get an address, open the socket, send the
 * greeting, then answer queued frames one by one. Loss or failure leads to one place that closes
 * the socket, counts the failure and schedules the next attempt after a pause. Closing advances a
 * generation number that socket slots and coroutines compare with their own copy, so late results
 * of an old connection are dropped. Received frames wait in a queue until the greeting is out, and
 * a single flag keeps one answering loop running across reconnects.
 */
#include "QuillonKit/Live/QVNLiveLink.h"

#include "QuillonKit/Live/QVNLiveFrame.h"
#include "QuillonKit/Overlay/ViewPacing.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Wire/ServiceAddress.h"

#include <QPointer>
#include <QWebSocket>

#include <algorithm>
#include <cmath>

namespace tavrin::quillon {

namespace {

// The service sends small JSON objects (a request, an action and its text): a frame or message
// past this closes the link before it is held.
constexpr quint64 largestIncoming = quint64(1) << 20;

// The deleter of m_socket. Deletion is deferred because the socket is often dropped from a slot
// that one of its own signals is still running.
void discardSocket(QWebSocket* socket)
{
    if (!socket)
        return;
    // Its slots belong to a finished generation: nothing it says now is heard.
    socket->disconnect();
    socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    socket->deleteLater();
}

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QVNLiveLink::QVNLiveLink(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_socket(nullptr, discardSocket)
{
    if (!m_services.backoff)
        m_services.backoff = defaultBackoff;
    if (!m_services.pause)
        m_services.pause = ViewPacing::system().pause;
}

QVNLiveLink::~QVNLiveLink() = default;

double QVNLiveLink::defaultBackoff(int failures)
{
    // The inner limit keeps the power small however long the failures go on: 4 failures give 16
    // seconds, while 5 give 32, cut to 30.
    return std::min(std::pow(2.0, std::min(failures, 5)), 30.0);
}

void QVNLiveLink::start()
{
    if (m_wanted)
        return;
    m_wanted = true;
    m_failures = 0;
    // Queued, so start returns before the status changes, and a stop called before the event loop
    // runs makes the attempt end at its first check.
    QMetaObject::invokeMethod(
        this, [this] { connectAttempt(); }, Qt::QueuedConnection);
}

void QVNLiveLink::stop()
{
    m_wanted = false;
    // Makes a retry that is still pausing stale; otherwise a quick stop and start would let the
    // old pause launch an extra attempt.
    ++m_retryTicket;
    close();
    setStatus(Status::off);
}

void QVNLiveLink::close()
{
    // Advanced before the socket goes, so whatever still runs for this connection finds itself
    // outdated. m_answering stays as it is, because an answer in progress still owns it and clears
    // it when it ends.
    ++m_generation;
    m_greeted = false;
    m_received.clear();
    m_queuedSnapshots = 0;
    m_socket.reset();
}

void QVNLiveLink::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

QCoro::Task<> QVNLiveLink::connectAttempt()
{
    if (!m_wanted)
        co_return;
    close();
    // Taken after close, which has just advanced the number; a copy made earlier would already be
    // stale.
    const qint64 generation = m_generation;
    setStatus(Status::connecting);
    QPointer<QVNLiveLink> self(this);
    QUrl address;
    QString failure;
    try {
        auto opening = m_services.openChannel();
        address = co_await opening;
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    // During the wait the link may have been destroyed, stopped or started anew. The pointer is
    // tested first, since the other tests read members. Leaving here counts no failure: whoever
    // ended the attempt has already set the state.
    if (!self || !m_wanted || generation != m_generation)
        co_return;
    if (failure.isEmpty() && !serviceAddress::isAllowedLiveLink(address))
        failure = QStringLiteral("the live link address is not wss: ") + address.scheme();
    if (!failure.isEmpty()) {
        failed(failure);
        co_return;
    }
    openSocket(generation, address);
}

void QVNLiveLink::openSocket(qint64 generation, const QUrl& address)
{
    m_socket.reset(new QWebSocket());
    QWebSocket* socket = m_socket.get();
    socket->setMaxAllowedIncomingFrameSize(largestIncoming);
    socket->setMaxAllowedIncomingMessageSize(largestIncoming);
    // The handlers carry the generation they were made for. The raw socket pointer in the last two
    // stays valid because discardSocket disconnects them before the socket is deleted.
    connect(socket, &QWebSocket::connected, this, [this, generation] {
        if (generation == m_generation)
            greet(generation);
    });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, generation](const QString& text) { onMessage(generation, text.toUtf8()); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, generation](const QByteArray& bytes) { onMessage(generation, bytes); });
    connect(socket, &QWebSocket::disconnected, this,
            [this, generation, socket] { onLost(generation, socket->errorString()); });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, generation, socket] { onLost(generation, socket->errorString()); });
    socket->open(address);
}

QCoro::Task<> QVNLiveLink::greet(qint64 generation)
{
    QPointer<QVNLiveLink> self(this);
    QJsonObject hello;
    QString failure;
    try {
        auto greeting = m_services.hello();
        hello = co_await greeting;
    } catch (const std::exception& error) {
        failure = describe(error);
    }
    if (!self || generation != m_generation || !m_socket)
        co_return;
    // The type is inserted last and so replaces any "type" the service function supplied.
    if (failure.isEmpty()) {
        hello.insert(QStringLiteral("type"), QStringLiteral("hello"));
        const QString text = QVNLiveFrame::encode(hello);
        if (text.isEmpty())
            failure = QStringLiteral("hello is not JSON");
        else if (m_socket->sendTextMessage(text) < text.toUtf8().size())
            failure = m_socket->errorString();
    }
    if (!failure.isEmpty()) {
        failed(failure);
        co_return;
    }
    if (!m_wanted)
        co_return;
    // Reset only once the greeting is sent: a server that accepts connections but breaks before
    // that keeps lengthening the pauses.
    m_failures = 0;
    m_greeted = true;
    setStatus(Status::connected);
    qvnlog::append(QStringLiteral("info"), QStringLiteral("Live link connected"));
    if (m_services.onConnected)
        m_services.onConnected();
    // Takes up the requests that arrived while the greeting was being prepared; onMessage only
    // stored them.
    answerQueued(generation);
}

void QVNLiveLink::onMessage(qint64 generation, const QByteArray& bytes)
{
    if (generation != m_generation)
        return;
    m_received.push_back(bytes);
    // Parsed here just to count snapshot requests and parsed again when taken up. The count must
    // match the queue, because the answering loop uses it to see whether a newer request waits.
    if (const auto frame = QVNLiveFrame::read(bytes); frame && frame->kind == QVNLiveFrame::Kind::snapshotRequest)
        ++m_queuedSnapshots;
    if (m_greeted)
        answerQueued(generation);
}

// One frame at a time, its reply sent, before the next: the service sees answers in its order.
QCoro::Task<> QVNLiveLink::answerQueued(qint64 generation)
{
    // A second call while an answer is awaited leaves at once; the running loop finds the new
    // frame in the queue.
    if (m_answering)
        co_return;
    m_answering = true;
    QPointer<QVNLiveLink> self(this);
    while (generation == m_generation && !m_received.empty()) {
        const QByteArray bytes = m_received.front();
        m_received.pop_front();
        const std::optional<QVNLiveFrame> frame = QVNLiveFrame::read(bytes);
        if (!frame)
            continue;
        QString reply;
        // The kind is tested first, so an action leaves the count alone. With two snapshot
        // requests queued, the first lowers it from 2 to 1 and is answered as replaced; the second
        // lowers it to 0 and is captured.
        if (frame->kind == QVNLiveFrame::Kind::snapshotRequest && --m_queuedSnapshots > 0) {
            // A newer snapshot request waits: this one is answered at once, in its turn.
            reply = frame->replyWithError(QStringLiteral("replaced by a newer snapshot request"));
        } else {
            auto answering = answer(*frame);
            reply = co_await answering;
        }
        if (!self)
            co_return;
        // The reply belongs to a connection that is gone, so it is discarded and not sent over a
        // newer one.
        if (generation != m_generation || !m_socket)
            break;
        if (m_socket->sendTextMessage(reply) < reply.toUtf8().size())
            qvnlog::append(QStringLiteral("warning"),
                           QStringLiteral("Live link reply failed: ") + m_socket->errorString());
    }
    m_answering = false;
    // Frames of a newer connection that came while this one was busy.
    if (generation != m_generation && m_greeted && !m_received.empty())
        answerQueued(m_generation);
}

QCoro::Task<QString> QVNLiveLink::answer(QVNLiveFrame frame)
{
    try {
        if (frame.kind == QVNLiveFrame::Kind::snapshotRequest) {
            auto capturing = m_services.capture();
            const QJsonObject snapshot = co_await capturing;
            co_return frame.replyWith(snapshot);
        }
        auto acting = m_services.act(frame.object);
        const QJsonObject result = co_await acting;
        co_return frame.replyWith(result);
    } catch (const std::exception& error) {
        // An exception from the capture or the action becomes an error reply, so the request is
        // still answered and the loop goes on.
        co_return frame.replyWithError(describe(error));
    }
}

void QVNLiveLink::onLost(qint64 generation, const QString& error)
{
    // One break can raise both the error and the disconnected signal. The first closes the link
    // and advances the generation, so the second stops here and the failure counts once.
    if (generation != m_generation)
        return;
    if (!m_greeted) {
        failed(error);
        return;
    }
    qvnlog::append(QStringLiteral("info"), QStringLiteral("Live link closed: ") + error);
    dropped();
}

void QVNLiveLink::failed(const QString& error)
{
    qvnlog::append(QStringLiteral("warning"), QStringLiteral("Live link failed: ") + error);
    dropped();
}

void QVNLiveLink::dropped()
{
    close();
    if (!m_wanted)
        return;
    setStatus(Status::connecting);
    ++m_failures;
    // A negative pause from a supplied backoff becomes zero. The count was raised just before, so
    // the first retry after a greeted connection waits 2 seconds by default.
    const double seconds = std::max(m_services.backoff(m_failures), 0.0);
    const auto delay = std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0));
    retryLater(++m_retryTicket, delay);
}

QCoro::Task<> QVNLiveLink::retryLater(qint64 ticket, std::chrono::milliseconds delay)
{
    QPointer<QVNLiveLink> self(this);
    auto waiting = m_services.pause(delay);
    co_await waiting;
    if (!self)
        co_return;
    // From the event loop, never from inside the attempt that failed.
    QMetaObject::invokeMethod(
        this,
        [this, ticket] {
            // Checked when the queued call runs, not when the pause ends, so a stop or a newer
            // retry in between still cancels this one.
            if (ticket == m_retryTicket && m_wanted)
                connectAttempt();
        },
        Qt::QueuedConnection);
}

} // namespace tavrin::quillon
