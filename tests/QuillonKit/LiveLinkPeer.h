#pragma once

// The service's end of the live link for tests: a WebSocket server on 127.0.0.1 that keeps
// every text it receives, sends frames (text or binary) to the newest client and drops it.

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

inline QJsonObject liveObject(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

class LiveLinkPeer {
public:
    LiveLinkPeer() : m_server(QStringLiteral("live link peer"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, &m_server, [this] {
            // The server hands each client over without an owner.
            QWebSocket* client = m_server.nextPendingConnection();
            m_clients.emplace_back(client);
            ++m_connections;
            m_client = client;
            QObject::connect(client, &QWebSocket::textMessageReceived, client,
                             [this](const QString& text) { received.push_back(text); });
            QObject::connect(client, &QWebSocket::disconnected, client,
                             [this, client] { closeCodes.push_back(client->closeCode()); });
        });
    }

    QUrl address() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(m_server.serverPort())); }
    int connections() const { return m_connections; }
    bool hasClient() const { return m_client != nullptr; }

    void sendText(const QByteArray& frame) { m_client->sendTextMessage(QString::fromUtf8(frame)); }
    void sendBinary(const QByteArray& frame) { m_client->sendBinaryMessage(frame); }
    // The largest frame a message is sent in (Qt's default splits a large one into many).
    void setOutgoingFrameSize(quint64 bytes) { m_client->setOutgoingFrameSize(bytes); }
    void dropClient()
    {
        m_client->abort();
        m_client = nullptr;
    }

    // Received text `index` as an object (empty when it is none).
    QJsonObject object(size_t index) const
    {
        return index < received.size() ? QJsonDocument::fromJson(received[index].toUtf8()).object() : QJsonObject();
    }

    // Sends `frame` and waits for the next text it receives, as an object (empty when none came).
    QJsonObject ask(const QByteArray& frame, int timeoutMs = 10000)
    {
        const size_t before = received.size();
        sendText(frame);
        if (!QTest::qWaitFor([&] { return received.size() > before; }, timeoutMs))
            return {};
        return object(before);
    }

    std::vector<QString> received;
    std::vector<QWebSocketProtocol::CloseCode> closeCodes;

private:
    QWebSocketServer m_server;
    std::vector<std::unique_ptr<QWebSocket>> m_clients;
    QWebSocket* m_client = nullptr;
    int m_connections = 0;
};

} // namespace tavrin::quillon::kittest
