/*
 * Runs a server object on a thread of its own, parses what clients send and answers from a handler
 * or a table of paths. A connection goes from the accept loop through a buffer that fills until
 * one whole request is there; the request is recorded, its reply looked up, and the reply sent
 * after its delay. Sockets and timers live on the server's thread, while tests call in from
 * theirs, so one mutex guards the routes, handler, recorded requests and connection counts. The
 * port is settled before a constructor returns.
 */
#include "tests/support/HttpStub.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <future>

namespace tavrin::test {

namespace {

// Whole request when the header and the announced body have arrived.
std::optional<StubRequest> parseRequest(const QByteArray& buffer)
{
    // Called again with the grown buffer at each arrival, so nullopt means "wait for more", both
    // here and at the body check below.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    // Splitting at '\n' leaves a '\r' on the lines, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    StubRequest request;
    // value() gives an empty array where a malformed start line has too few words, so nothing is
    // read out of range.
    request.method = start.value(0);
    request.path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing or unreadable length counts as 0. With the blank line found at 60 and a length of
    // 5, the request is whole at 60 + 4 + 5 = 69 bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() - headerEnd - 4 < length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    return request;
}

QByteArray head(const StubReply& reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stub\r\n";
    // An announced length may differ from the body's: 10 announced for a body of 5 leaves the
    // client waiting for bytes that never come before the close.
    const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
    // Without a length the client can find the end of the body only by the connection closing,
    // which is what an endless reply needs.
    if (reply.flow != StubReply::Flow::endless || reply.announcedLength >= 0)
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    return out + "\r\n";
}

// Writes the body again each millisecond while little of it waits, for as long as the client
// stays (a TLS socket's own signals do not tell when its bytes left).
void sendEndlessly(QTcpSocket* socket, const StubReply& reply)
{
    const QByteArray piece = reply.body.isEmpty() ? QByteArray(64 * 1024, 'x') : reply.body;
    socket->write(head(reply));
    // Child of the socket, so the writing ends when the socket is deleted.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, piece] {
        // Caps what waits in memory for a slow client: with the 64 KiB piece, nothing is added
        // once 256 KiB are queued.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * piece.size())
            socket->write(piece);
    });
    timer->start(1);
}

// One byte every `paceMs`, each soon enough to restart a transfer time-out.
void sendByteByByte(QTcpSocket* socket, const StubReply& reply)
{
    socket->write(head(reply));
    auto* timer = new QTimer(socket);
    // Shared because the count must outlive this function and carry over from one tick to the
    // next.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
        // Tested before writing, so the connection closes one tick after the last byte: a body of
        // 3 bytes closes at the fourth tick.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(reply.paceMs);
}

void answer(QTcpSocket* socket, const StubReply& reply)
{
    if (reply.dropped) {
        socket->disconnectFromHost();
        return;
    }
    switch (reply.flow) {
    case StubReply::Flow::whole:
        socket->write(head(reply) + reply.body);
        // Closes only after the bytes still queued have been written, so the reply is not cut
        // short.
        socket->disconnectFromHost();
        return;
    case StubReply::Flow::endless:
        sendEndlessly(socket, reply);
        return;
    case StubReply::Flow::trickle:
        sendByteByByte(socket, reply);
        return;
    }
}

} // namespace

StubReply flowing(int status, StubReply::Flow flow, QByteArray body, qint64 announcedLength, int paceMs)
{
    // The fields not listed here keep their defaults, so the connection is not dropped; the flow
    // fields are set below.
    StubReply reply{status, std::move(body), {}, 0};
    reply.flow = flow;
    reply.announcedLength = announcedLength;
    reply.paceMs = paceMs;
    return reply;
}

HttpStub::HttpStub(const QHostAddress& address)
{
    start(new QTcpServer, address, 0, false);
}

HttpStub::HttpStub(const QHostAddress& address, quint16 port, const QSslConfiguration& tls)
{
    auto* server = new QSslServer;
    server->setSslConfiguration(tls);
    start(server, address, port, true);
}

void HttpStub::start(QTcpServer* server, const QHostAddress& address, quint16 port, bool encrypted)
{
    // The lambda holds this local by reference, which works because get() below keeps this
    // function from returning until the value is set.
    std::promise<quint16> listening;
    auto listened = listening.get_future();
    // Must come before the thread starts, so that the lambda, whose context is the server, runs on
    // that thread and the sockets are created there. moveToThread() needs an object without a
    // parent.
    server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, server, [this, server, address, port, encrypted, &listening] {
        const bool ok = server->listen(address, port);
        serve(server, encrypted);
        // Set last, so the accept handler is already connected when the constructor returns. A
        // failed listen gives 0 rather than an exception.
        listening.set_value(ok ? server->serverPort() : 0);
    });
    // The server is deleted on its own thread as that ends, and its pending sockets, being its
    // children, go with it.
    QObject::connect(&m_thread, &QThread::finished, server, &QObject::deleteLater);
    m_thread.start();
    m_port = listened.get();
}

HttpStub::~HttpStub()
{
    // Both calls are needed: quit() only asks the event loop to end, and wait() keeps the members
    // alive until no slot can touch them.
    m_thread.quit();
    m_thread.wait();
    // The thread has ended; the lock only shows ThreadSanitizer that its last record() is over
    // (QThread::wait() orders it through Qt's own, unseen, wait condition).
    const std::lock_guard lock(m_mutex);
}

void HttpStub::route(const QByteArray& path, const StubReply& reply)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier reply for the same path. Paths match exactly, query included: "/a?x=1"
    // does not find "/a".
    m_routes.insert(path, reply);
}

QList<StubRequest> HttpStub::requests() const
{
    // A list of its own, copied under the lock: a list shared with the server thread would be
    // copied or grown by whichever side touches it next, unseen by the lock.
    std::lock_guard lock(m_mutex);
    QList<StubRequest> copy = m_requests;
    copy.detach();
    return copy;
}

StubReply HttpStub::replyFor(const StubRequest& request) const
{
    std::unique_lock lock(m_mutex);
    if (m_handler) {
        // Copied and then called without the lock, so a handler may itself call requests() or
        // route(); the mutex is not recursive and would deadlock. The copy also survives a
        // handle() call made meanwhile.
        const auto handler = m_handler;
        lock.unlock();
        return handler(request);
    }
    return m_routes.value(request.path, StubReply{404, "not found", {}, 0});
}

void HttpStub::handle(std::function<StubReply(const StubRequest&)> handler)
{
    std::lock_guard lock(m_mutex);
    // An empty function puts the routes back in force.
    m_handler = std::move(handler);
}

int HttpStub::peakConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

int HttpStub::openConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

void HttpStub::record(const StubRequest& request)
{
    std::lock_guard lock(m_mutex);
    m_requests << request;
}

void HttpStub::serve(QTcpServer* server, bool encrypted)
{
    const auto accept = [this, server] {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            {
                std::lock_guard lock(m_mutex);
                // If two are open, one closes and another comes, the open count goes 2, 1, 2 and
                // the peak stays 2.
                m_peak = std::max(m_peak, ++m_open);
            }
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                {
                    std::lock_guard lock(m_mutex);
                    --m_open;
                }
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const auto request = parseRequest(*buffer);
                if (!request)
                    return;
                // The request now holds its own copy of the bytes; left in the buffer, they would
                // be parsed again at the next arrival.
                buffer->clear();
                // Recorded before the reply is chosen, so a handler already finds the current
                // request in requests(), and so does a test that has its answer.
                record(*request);
                const StubReply reply = replyFor(*request);
                // With the socket as context, the answer is dropped if the client left and the
                // socket was deleted during the delay.
                QTimer::singleShot(reply.delayMs, socket, [socket, reply] { answer(socket, reply); });
            });
        }
    };
    // A TLS server hands a connection over once its handshake is done.
    if (encrypted)
        QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, accept);
    else
        QObject::connect(server, &QTcpServer::newConnection, server, accept);
}

} // namespace tavrin::test
