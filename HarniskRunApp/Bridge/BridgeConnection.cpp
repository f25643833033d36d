/*
 * Sends each request as one line of compact JSON and picks its answer out of a stream that also
 * carries pushed events. request() numbers what it sends and reads until the line with that number
 * comes, setting events aside in m_events; nextEvent() empties that list before it turns to the
 * socket. Both read through readLine(), which does the blocking wait and sets m_error when it
 * fails. connectToServer() has to succeed first.
 */
#include "HarniskRunApp/Bridge/BridgeConnection.h"

#include "common/JsonMaps.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QLocalSocket>

namespace tavrin {

BridgeConnection::BridgeConnection(QString path) : m_path(std::move(path)), m_socket(std::make_unique<QLocalSocket>())
{
}

BridgeConnection::~BridgeConnection() = default;

bool BridgeConnection::connectToServer(int timeoutMs)
{
    m_socket->connectToServer(m_path);
    if (m_socket->waitForConnected(timeoutMs))
        return true;
    m_error = m_socket->errorString();
    return false;
}

bool BridgeConnection::connected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

std::optional<QJsonObject> BridgeConnection::request(QJsonObject request, int timeoutMs)
{
    // Ids start at 1 and are not reused, so an answer that comes after its request timed out does
    // not match a later request and is skipped.
    const qint64 id = m_nextId++;
    request.insert(QStringLiteral("id"), id);
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Each round gets only what is left of the total: after 300 ms of a 1000 ms limit,
        // readLine() may wait 700 ms more.
        std::optional<QJsonObject> line = readLine(int(deadline.remainingTime()));
        if (!line)
            return std::nullopt;
        // Events are kept in order of arrival. A line without a whole number as its id reads as
        // -1, which no request has, and is passed over.
        if (line->contains(QStringLiteral("event")) && !line->contains(QStringLiteral("answer")))
            m_events.append(*line);
        else if (line->value(QStringLiteral("id")).toInteger(-1) == id)
            return line;
    }
}

std::optional<QJsonObject> BridgeConnection::rawLine(const QByteArray& line, int timeoutMs)
{
    m_socket->write(line + '\n');
    // No id is matched here: the next line is returned whatever it is, even an event.
    return readLine(timeoutMs);
}

std::optional<QJsonObject> BridgeConnection::nextEvent(int timeoutMs)
{
    if (!m_events.isEmpty())
        return m_events.takeFirst();
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        std::optional<QJsonObject> line = readLine(int(deadline.remainingTime()));
        // Answers met while waiting for an event are discarded.
        if (!line || line->contains(QStringLiteral("event")))
            return line;
    }
}

std::optional<QJsonObject> BridgeConnection::readLine(int timeoutMs)
{
    // A negative time would mean waiting without end, so it becomes zero: only a line already in
    // the buffer can then be read.
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    // The buffer is looked at before the state, so an answer received before the connection ended
    // is still delivered.
    while (!m_socket->canReadLine()) {
        if (m_socket->state() != QLocalSocket::ConnectedState) {
            m_error = QStringLiteral("the connection ended");
            return std::nullopt;
        }
        if (deadline.hasExpired() || !m_socket->waitForReadyRead(int(deadline.remainingTime()))) {
            // A line may be complete although the wait ended without success, so look once more
            // before giving up.
            if (m_socket->canReadLine())
                break;
            m_error = deadline.hasExpired() ? QStringLiteral("no answer in time") : m_socket->errorString();
            return std::nullopt;
        }
    }
    const QJsonDocument document = QJsonDocument::fromJson(m_socket->readLine());
    if (!document.isObject()) {
        m_error = QStringLiteral("the answer is no JSON object");
        return std::nullopt;
    }
    return document.object();
}

QJsonObject BridgeConnection::snapshotRequest()
{
    return plainRequest(QStringLiteral("snapshot"));
}

QJsonObject BridgeConnection::navigateRequest(const QString& route, const QMap<QString, QString>& parameters)
{
    QJsonObject request = plainRequest(QStringLiteral("navigate"));
    request.insert(QStringLiteral("route"), route);
    request.insert(QStringLiteral("parameters"), json::encodeMap(parameters));
    return request;
}

QJsonObject BridgeConnection::actionRequest(const QString& action, const QMap<QString, QString>& parameters)
{
    QJsonObject request = plainRequest(QStringLiteral("action"));
    request.insert(QStringLiteral("action"), action);
    request.insert(QStringLiteral("parameters"), json::encodeMap(parameters));
    return request;
}

QJsonObject BridgeConnection::exploreRequest(const UITopologyExploreRequest& explore)
{
    QJsonObject request = plainRequest(QStringLiteral("explore"));
    request.insert(QStringLiteral("explore"), explore.toJson());
    return request;
}

QJsonObject BridgeConnection::plainRequest(const QString& kind)
{
    return {{QStringLiteral("request"), kind}};
}

} // namespace tavrin
