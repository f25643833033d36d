#pragma once

// A recording stand-in for the table-row sync service on 127.0.0.1, on a thread of its own so
// that a blocking client can call it from the test's thread. Every request is kept as it
// arrived; each is answered with the status, body and (for a redirect) Location last set.

#include "common/EventLoopThread.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>

#include <mutex>
#include <vector>

class QTcpServer;

namespace tavrin::test {

class FakeSyncService final {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray query; // as sent, still percent-encoded; empty when there was none
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    FakeSyncService();
    ~FakeSyncService();
    FakeSyncService(const FakeSyncService&) = delete;
    FakeSyncService& operator=(const FakeSyncService&) = delete;

    // http://127.0.0.1:PORT followed by `path`.
    QUrl url(const QString& path = {}) const;
    // An empty `location` sends no Location header.
    void answerWith(int status, const QByteArray& body, const QByteArray& location = {});
    std::vector<Request> requests() const;

private:
    void serve();

    EventLoopThread m_thread{QStringLiteral("fake sync service")};
    QTcpServer* m_server = nullptr; // lives on m_thread
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
    int m_status = 200;
    QByteArray m_body = "{}";
    QByteArray m_location;
};

} // namespace tavrin::test
