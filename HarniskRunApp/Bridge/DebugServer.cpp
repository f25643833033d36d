/*
 * Accepts debug clients on a local socket and answers their requests line by line. listen() checks
 * the folder and the path before it opens anything; from then on the sockets' signals drive the
 * rest. accept() registers a client, readLines() cuts its input into lines, BridgeRequest::parse()
 * types them, and answer() awaits answerOf(), which asks the matching provider. Replies go through
 * reply(), which adds the id and encodes. A provider may take long, so answer() holds the client
 * by QPointer; disconnected() takes it out of m_clientRegistry.
 */
#include "HarniskRunApp/Bridge/DebugServer.h"

#include "HarniskRunApp/Bridge/DebugClient.h"
#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "common/Dates.h"
#include "common/JsonMaps.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

using Kind = BridgeRequest::Kind;

QJsonObject errorAnswer(const QString& text)
{
    return {{QStringLiteral("answer"), QStringLiteral("error")}, {QStringLiteral("error"), text}};
}

QJsonObject missingProvider(const QString& kind)
{
    return errorAnswer(QStringLiteral("the application offers no ") + kind);
}

QJsonArray texts(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// The folder must exist (made here when missing), be a real folder of this user and be closed to
// everybody else, so that nobody else can reach or replace the socket.
std::optional<QString> checkFolder(const QString& folder)
{
    // mkdir() sets the mode at creation, so a folder made by it is not open to others even
    // briefly.
    if (!QFileInfo::exists(folder) && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0
        && !QDir().mkpath(folder))
        return QStringLiteral("cannot create ") + folder;
    struct stat status {};
    // lstat() does not follow links, so a symbolic link to a folder is refused too.
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return folder + QStringLiteral(" is not a folder");
    // Only the bits for group and others are tested: 0750 & 077 gives 050 and is refused, 0700 &
    // 077 gives 0 and passes.
    if (status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
        return folder + QStringLiteral(" must belong to this user with mode 0700");
    return std::nullopt;
}

// A socket left by an ended instance is removed; a live one, or any other file, is not.
std::optional<QString> clearStaleSocket(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (!S_ISSOCK(status.st_mode))
        return path + QStringLiteral(" exists and is no socket");
    QLocalSocket probe;
    probe.connectToServer(path);
    // A connection that succeeds proves a live listener. The probe waits at most 200 ms and closes
    // when it goes out of scope.
    if (probe.waitForConnected(200))
        return QStringLiteral("another program listens at ") + path;
    if (!QFile::remove(path))
        return QStringLiteral("cannot remove the stale socket ") + path;
    return std::nullopt;
}

} // namespace

DebugServer::DebugServer(quint16 port, QString serviceName, DebugProviders providers, QObject* parent)
    : QObject(parent),
      m_port(port),
      m_serviceName(std::move(serviceName)),
      m_providers(std::move(providers)),
      m_startTime(QDateTime::currentDateTimeUtc())
{
}

DebugServer::~DebugServer() = default;

// The new listener takes the place of m_listener only once it listens, so a call that fails leaves
// an earlier listener at work.
std::optional<QString> DebugServer::listen(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("the socket path must be absolute: ") + path;
    if (auto problem = checkFolder(QFileInfo(path).absolutePath()))
        return problem;
    // Comes after the folder check, so nothing is removed from a folder that others can write to.
    if (auto problem = clearStaleSocket(path))
        return problem;
    auto* listener = new QLocalServer(this);
    // The options take effect when the socket is made, so they are set before listen().
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(path)) {
        const QString reason = listener->errorString();
        delete listener;
        return reason;
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // Clients accepted earlier survive this, because DebugClient has taken their sockets over from
    // the old listener.
    delete m_listener;
    m_listener = listener;
    connect(m_listener, &QLocalServer::newConnection, this, &DebugServer::accept);
    return std::nullopt;
}

bool DebugServer::listening() const
{
    return m_listener && m_listener->isListening();
}

void DebugServer::accept()
{
    // One signal may stand for several waiting connections, so all of them are taken.
    while (QLocalSocket* socket = m_listener->nextPendingConnection()) {
        auto* client = new DebugClient(socket, this);
        m_clientRegistry.clients.insert(client->id(), client);
        // With the client as context object, both connections end when it is destroyed, and the
        // lambdas do not run with a dangling pointer.
        connect(socket, &QLocalSocket::readyRead, client, [this, client] { readLines(client); });
        connect(socket, &QLocalSocket::disconnected, client, [this, client] { disconnected(client); });
    }
}

void DebugServer::disconnected(DebugClient* client)
{
    client->markClosed();
    m_clientRegistry.clients.remove(client->id());
    // This runs inside a signal of the socket, which is the client's child, so the deletion has to
    // wait for the event loop.
    client->deleteLater();
}

void DebugServer::readLines(DebugClient* client)
{
    QLocalSocket& socket = client->connection();
    // Input after a drop is read and discarded, so it does not pile up in the buffer.
    if (client->closed()) {
        socket.readAll();
        return;
    }
    while (socket.canReadLine()) {
        // A whole line that came at once is bounded like one that is still coming.
        const QByteArray line = socket.readLine().trimmed();
        // The limit is 1048576 bytes after trimming: a line of just that size passes, one byte
        // more is refused.
        if (line.size() > maxLineBytes) {
            dropForTooLongLine(client);
            return;
        }
        // Blank lines are skipped without an answer.
        if (line.isEmpty())
            continue;
        // A line that does not parse gets an error without an id, and the client stays connected.
        auto parsed = BridgeRequest::parse(line);
        if (auto* problem = std::get_if<QString>(&parsed))
            reply(client, errorAnswer(*problem), QJsonValue::Undefined);
        else
            answer(client, std::get<BridgeRequest>(std::move(parsed))); // runs on by itself
    }
    // No whole line is left here, so all waiting bytes belong to one unfinished line. Checking
    // them keeps the buffer bounded when no newline ever comes.
    if (socket.bytesAvailable() > maxLineBytes)
        dropForTooLongLine(client);
}

void DebugServer::dropForTooLongLine(DebugClient* client)
{
    // The reply has to come before markClosed(), since send() drops everything for a closed
    // client.
    reply(client, errorAnswer(QStringLiteral("request line too long")), QJsonValue::Undefined);
    // Nothing more is read from this client; what it still sends is thrown away with it.
    client->markClosed();
    QLocalSocket& socket = client->connection();
    // Pushes the error text out before the connection is ended.
    socket.flush();
    socket.disconnectFromServer();
}

// The arguments are values because they must outlive the call: readLines() does not wait for the
// result. Requests of one client may therefore be answered in another order than they were sent.
QCoro::Task<> DebugServer::answer(QPointer<DebugClient> client, BridgeRequest request)
{
    // Copied first, because the request is moved away in the next line.
    const QJsonValue id = request.id;
    QCoro::Task<QJsonObject> work = answerOf(std::move(request));
    const QJsonObject result = co_await work;
    // The client may have been deleted during the wait; its answer is then dropped.
    if (client)
        reply(client, result, id);
}

// Each provider is checked before it is used. The answer starts with the name of the kind and
// gains a member for the result: snapshot adds "state", routes adds "routes", navigate and action
// add "result".
QCoro::Task<QJsonObject> DebugServer::answerOf(BridgeRequest request)
{
    const QString kind = BridgeRequest::kindName(request.kind);
    QJsonObject answer{{QStringLiteral("answer"), kind}};
    switch (request.kind) {
    // Needs no provider, so it is answered even when the application offers none.
    case Kind::Info:
        co_return info();
    case Kind::Snapshot:
        if (!m_providers.state)
            co_return missingProvider(kind);
        {
            QCoro::Task<QMap<QString, QString>> capture = m_providers.state->captureState();
            answer.insert(QStringLiteral("state"), json::encodeMap(co_await capture));
            co_return answer;
        }
    case Kind::Navigate:
        if (!m_providers.navigation)
            co_return missingProvider(kind);
        {
            QCoro::Task<NavigationResult> navigation = m_providers.navigation->navigate(request.name,
                                                                                        request.parameters);
            answer.insert(QStringLiteral("result"), (co_await navigation).toJson());
            co_return answer;
        }
    case Kind::Action:
        if (!m_providers.action)
            co_return missingProvider(kind);
        {
            QCoro::Task<ActionResult> action = m_providers.action->execute(request.name, request.parameters);
            answer.insert(QStringLiteral("result"), (co_await action).toJson());
            co_return answer;
        }
    case Kind::Routes:
        if (!m_providers.navigation)
            co_return missingProvider(kind);
        answer.insert(QStringLiteral("routes"), texts(m_providers.navigation->availableRoutes()));
        co_return answer;
    case Kind::Actions:
        if (!m_providers.action)
            co_return missingProvider(kind);
        answer.insert(QStringLiteral("actions"), texts(m_providers.action->availableActions()));
        co_return answer;
    case Kind::Screenshot: {
        if (!m_providers.screenshot)
            co_return missingProvider(kind);
        // No picture is an answer without "png".
        QCoro::Task<std::optional<QByteArray>> capture = m_providers.screenshot->captureScreenshot();
        if (const std::optional<QByteArray> png = co_await capture)
            answer.insert(QStringLiteral("png"), QString::fromLatin1(png->toBase64()));
        co_return answer;
    }
    // These three share one provider, which is checked once below the switch.
    case Kind::Topology:
    case Kind::Coverage:
    case Kind::Explore:
        break;
    }
    if (!m_providers.topology)
        co_return missingProvider(kind);
    // No result from the provider is an answer without its member.
    if (request.kind == Kind::Topology) {
        QCoro::Task<std::optional<UITopologySnapshot>> snapshot = m_providers.topology->snapshot();
        if (const auto taken = co_await snapshot)
            answer.insert(QStringLiteral("snapshot"), taken->toJson());
    } else if (request.kind == Kind::Coverage) {
        QCoro::Task<std::optional<UITopologyCoverage>> coverage = m_providers.topology->coverage();
        if (const auto counted = co_await coverage)
            answer.insert(QStringLiteral("coverage"), counted->toJson());
    } else {
        // explore is present here: read() fills it for this kind or refuses the request.
        QCoro::Task<std::optional<UITopologyExploreStepResult>> step = m_providers.topology->exploreStep(
            *request.explore);
        if (const auto explored = co_await step)
            answer.insert(QStringLiteral("result"), explored->toJson());
    }
    co_return answer;
}

// Names what really listens: the local socket. The configured port is not opened by anyone
// (the server speaks on the socket only), so it is left out rather than invite a connection.
QJsonObject DebugServer::info() const
{
    // Before a successful listen() the socket name is empty. "started" is the time this object was
    // constructed, not the time it began to listen.
    return {{QStringLiteral("answer"), QStringLiteral("info")},
            {QStringLiteral("service"), m_serviceName},
            {QStringLiteral("socket"), m_listener ? m_listener->fullServerName() : QString()},
            {QStringLiteral("started"), dates::toIso8601(m_startTime)}};
}

// An undefined id adds no key, while an id of null is sent back as null.
void DebugServer::reply(DebugClient* client, QJsonObject answer, const QJsonValue& id)
{
    if (!id.isUndefined())
        answer.insert(QStringLiteral("id"), id);
    // Encoding fails on a number that is not finite. The error answer sent instead holds only
    // texts, so its result can be dereferenced without a check.
    const std::optional<QByteArray> encoded = DebugJSON::encode(answer);
    client->send(encoded
                     ? *encoded
                     : *DebugJSON::encode(errorAnswer(QStringLiteral("the answer holds a number that is not finite"))));
}

} // namespace tavrin
