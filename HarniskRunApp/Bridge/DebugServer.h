#pragma once

// The run-time kit's debug server: a local socket on which debug clients send one JSON request
// per line and get one JSON answer per line (BridgeRequest names the requests), and on which the
// kit's events are pushed to every connected client. The socket is made with mode 0600 inside a
// folder that only its owner may enter (mode 0700); the server refuses any other folder.
// Everything runs on the GUI thread; a request that waits lets other requests run meanwhile, so
// each answer carries the request's id.

#include "HarniskRunApp/Bridge/BridgeRequest.h"
#include "HarniskRunApp/Bridge/ClientRegistry.h"
#include "HarniskRunApp/Bridge/DebugProviders.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <memory>

class QLocalServer;

namespace tavrin {

class DebugClient;

class DebugServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebugServer)
public:
    // The longest request line; a longer one is answered with an error and the client dropped.
    static constexpr qsizetype maxLineBytes = 1 << 20;

    DebugServer(quint16 port, QString serviceName, DebugProviders providers, QObject* parent = nullptr);
    ~DebugServer() override;

    // Listens at `path`, replacing a stale socket left there; absent on success, else the reason.
    std::optional<QString> listen(const QString& path);
    bool listening() const;
    quint16 port() const { return m_port; }
    const QString& serviceName() const { return m_serviceName; }
    const QDateTime& startTime() const { return m_startTime; }
    ClientRegistry& clientRegistry() { return m_clientRegistry; }

private:
    void accept();
    void readLines(DebugClient* client);
    void dropForTooLongLine(DebugClient* client);
    void disconnected(DebugClient* client);
    QCoro::Task<> answer(QPointer<DebugClient> client, BridgeRequest request);
    QCoro::Task<QJsonObject> answerOf(BridgeRequest request);
    QJsonObject info() const;
    static void reply(DebugClient* client, QJsonObject answer, const QJsonValue& id);

    quint16 m_port;
    QString m_serviceName;
    QLocalServer* m_listener = nullptr;
    ClientRegistry m_clientRegistry;
    DebugProviders m_providers;
    QDateTime m_startTime;
};

} // namespace tavrin
