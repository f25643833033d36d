/*
 * Answers HTTP requests on a loopback socket and keeps each parsed request for the test to read
 * back. The server and its sockets live on m_thread, where serve() gathers bytes until complete()
 * yields a request, records it and writes the answer now in force. The test's thread sets answers
 * with answerWith() and reads the record with requests(); m_mutex guards what both threads touch.
 * An answer must be set before the client sends its request, or the previous one goes out.
 */
#include "FakeSyncService.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace tavrin::test {

namespace {

// The request in `buffer` once its head and its whole body have come.
std::optional<FakeSyncService::Request> complete(const QByteArray& buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    FakeSyncService::Request request;
    const QList<QByteArray> start = lines.front().trimmed().split(' ');
    if (start.size() < 2)
        return std::nullopt;
    request.method = start[0];
    const qsizetype mark = start[1].indexOf('?');
    request.path = mark < 0 ? start[1] : start[1].left(mark);
    request.query = mark < 0 ? QByteArray() : start[1].mid(mark + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without a Content-Length the body counts as empty. With the blank line found at 40 and a
    // length of 5, the request is whole at 49 bytes; until then the caller keeps its buffer and
    // waits for more.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headEnd + 4, length);
    return request;
}

} // namespace

FakeSyncService::FakeSyncService()
{
    std::promise<quint16> listening;
    // The server is created inside the task so that it belongs to that thread's event loop. Port 0
    // lets the system pick a free port. Waiting on the future keeps `listening` alive for the task
    // and sets m_port before url() can be called.
    m_thread.post([this, &listening] {
        m_server = new QTcpServer();
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { serve(); });
        listening.set_value(m_server->serverPort());
    });
    m_port = listening.get_future().get();
}

FakeSyncService::~FakeSyncService()
{
    std::promise<void> closed;
    m_thread.post([this, &closed] {
        // Deleting the server also deletes its sockets, which are its children. The wait below
        // keeps the members alive until no handler can use them.
        delete m_server;
        closed.set_value();
    });
    closed.get_future().wait();
}

void FakeSyncService::serve()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const std::optional<Request> request = complete(*buffer);
            if (!request)
                return;
            buffer->clear();
            int status = 0;
            QByteArray body;
            QByteArray location;
            {
                const std::lock_guard lock(m_mutex);
                // Recorded before the answer is written, so a client that has its answer finds its
                // request in requests().
                m_requests.push_back(*request);
                status = m_status;
                body = m_body;
                location = m_location;
            }
            const QByteArray redirect = location.isEmpty() ? QByteArray() : "Location: " + location + "\r\n";
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: application/json\r\n"
                          + redirect + "Content-Length: " + QByteArray::number(body.size())
                          + "\r\nConnection: close\r\n\r\n" + body);
            // Bytes still waiting to be written are sent before the socket closes.
            socket->disconnectFromHost();
        });
    }
}

QUrl FakeSyncService::url(const QString& path) const
{
    // The path is put in last, so a percent escape in it, such as %20, is not taken for a place
    // marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void FakeSyncService::answerWith(int status, const QByteArray& body, const QByteArray& location)
{
    const std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = body;
    m_location = location;
}

std::vector<FakeSyncService::Request> FakeSyncService::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace tavrin::test
