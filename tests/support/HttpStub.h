#pragma once

// A small HTTP/1.1 server on its own thread for tests: it answers recorded bodies per path
// and remembers every request it received.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QSslConfiguration>
#include <QString>
#include <QThread>

#include <functional>
#include <mutex>

class QTcpServer;

namespace tavrin::test {

struct StubReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // beside Content-Length and Connection
    int delayMs = 0; // before anything is sent
    bool dropped = false; // the connection closes without an answer
    // How the body goes out: whole; `endless`: `body` (or 64 KiB when empty) again and again,
    // without a length, until the client leaves; `trickle`: one byte of `body` every `paceMs`.
    enum class Flow { whole, endless, trickle };
    Flow flow = Flow::whole;
    int paceMs = 0;
    qint64 announcedLength = -1; // sent as Content-Length in place of the body's own (-1: the body's)
};

// A reply whose body goes out as `flow` says.
StubReply flowing(int status, StubReply::Flow flow, QByteArray body = {}, qint64 announcedLength = -1, int paceMs = 0);

struct StubRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};

class HttpStub {
public:
    // Listens on `address` (any free port) until destroyed.
    explicit HttpStub(const QHostAddress& address = QHostAddress::LocalHost);
    // Over TLS with `tls`'s certificate and key, on `port` (0: any free one); port() is 0 when
    // it could not listen there.
    HttpStub(const QHostAddress& address, quint16 port, const QSslConfiguration& tls);
    ~HttpStub();

    quint16 port() const { return m_port; }
    // Paths include the leading "/"; an unknown path answers 404.
    void route(const QByteArray& path, const StubReply& reply);
    QList<StubRequest> requests() const;
    // Answers every request itself, in place of the routes (called on the server's thread).
    void handle(std::function<StubReply(const StubRequest&)> handler);
    // The most connections that were open at the same moment, and those open now.
    int peakConnections() const;
    int openConnections() const;

private:
    void start(QTcpServer* server, const QHostAddress& address, quint16 port, bool encrypted);
    void serve(QTcpServer* server, bool encrypted);
    StubReply replyFor(const StubRequest& request) const;
    void record(const StubRequest& request);

    QThread m_thread;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QHash<QByteArray, StubReply> m_routes;
    QList<StubRequest> m_requests;
    std::function<StubReply(const StubRequest&)> m_handler;
    int m_open = 0;
    int m_peak = 0;
};

} // namespace tavrin::test

// For the tables of tests.
Q_DECLARE_METATYPE(tavrin::test::StubReply)
