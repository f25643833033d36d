#pragma once

// The client side of the bridge socket, blocking: sends one request at a time and waits for the
// answer that carries its id. Events that arrive meanwhile are kept for the caller. For tests and
// the command-line client; never used on an application's GUI thread.

#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;

namespace tavrin {

class BridgeConnection final {
public:
    explicit BridgeConnection(QString path);
    ~BridgeConnection();
    BridgeConnection(const BridgeConnection&) = delete;
    BridgeConnection& operator=(const BridgeConnection&) = delete;

    bool connectToServer(int timeoutMs);
    bool connected() const;
    // Sends `request` (an "id" is added) and returns its answer; absent on time-out or a lost
    // connection, with the reason in error().
    std::optional<QJsonObject> request(QJsonObject request, int timeoutMs);
    // Writes a raw line, for the tests of malformed requests, and reads the next answer line.
    std::optional<QJsonObject> rawLine(const QByteArray& line, int timeoutMs);
    // Waits for the next pushed event; absent on time-out.
    std::optional<QJsonObject> nextEvent(int timeoutMs);
    const QString& error() const { return m_error; }

    // Requests of each kind, built the way the server reads them.
    static QJsonObject snapshotRequest();
    static QJsonObject navigateRequest(const QString& route, const QMap<QString, QString>& parameters = {});
    static QJsonObject actionRequest(const QString& action, const QMap<QString, QString>& parameters = {});
    static QJsonObject exploreRequest(const UITopologyExploreRequest& explore);
    static QJsonObject plainRequest(const QString& kind);

private:
    std::optional<QJsonObject> readLine(int timeoutMs);

    QString m_path;
    std::unique_ptr<QLocalSocket> m_socket;
    QList<QJsonObject> m_events;
    qint64 m_nextId = 1;
    QString m_error;
};

} // namespace tavrin
