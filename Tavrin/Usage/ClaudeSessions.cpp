/*
 * Turns a folder of session files into a sorted list of live sessions. load() reads the files one
 * by one, parse() turns the bytes into a session or nothing, the liveness test drops sessions
 * whose process has gone, and sorted() puts the rest in display order. waitingFor() then picks
 * from such a list and keeps its order. No state is held between calls, so a file that fails at
 * one step is simply tried afresh on the next load.
 */
#include "Tavrin/Usage/ClaudeSessions.h"
#include "common/BoundedRead.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <signal.h>

namespace tavrin::ClaudeSessions {

namespace {

// A missing key and a value of another type both give an empty text, so parse() needs no separate
// error path for its optional fields.
QString textOr(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Session files write their times as milliseconds since 1970.
std::optional<QDateTime> millisDate(const QJsonValue& value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(value.toDouble()), QTimeZone::utc());
}

std::optional<qint32> wholePid(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles, so wholeness and range are checked before the cast: 4711.0
    // passes, 4711.5 does not. Zero and negative numbers pass here and are left to the liveness
    // test.
    const double pid = value.toDouble();
    // A pid beyond 32 bits names no process here: the file is left out rather than clamped.
    if (pid != std::floor(pid) || pid < std::numeric_limits<qint32>::min() || pid > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(pid);
}

// Sort key of a status, lowest first. Idle and Unknown share 2, so the two mix and are ordered by
// time alone.
int rank(ClaudeSession::Status status)
{
    switch (status) {
    case ClaudeSession::Status::Waiting:
        return 0;
    case ClaudeSession::Status::Busy:
        return 1;
    case ClaudeSession::Status::Idle:
    case ClaudeSession::Status::Unknown:
        break;
    }
    return 2;
}

// A missing time becomes the smallest number, which puts the session first among the waiting ones
// and last within the other ranks.
qint64 sinceMillis(const ClaudeSession& session)
{
    return session.statusSince ? session.statusSince->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

} // namespace

QString defaultDir()
{
    const QString configured = qEnvironmentVariable("BRUMMHOLT_SESSIONS_DIR");
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.claude/sessions") : configured;
}

bool processAlive(qint32 pid)
{
    // kill() takes zero and negative numbers as process groups, so without this test they could be
    // reported as a living process.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and just checks the target. errno is looked at after a failed call
    // alone, where EPERM means that the process exists but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::vector<ClaudeSession> load(const QString& dir, const IsAlive& isAlive)
{
    const QDir folder(dir);
    // Listing by name gives a fixed starting order, which the stable sort keeps for sessions that
    // tie.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::vector<ClaudeSession> sessions;
    for (const QFileInfo& entry : entries) {
        // Hidden files are listed too, so a file named just ".json" turns up with an empty base
        // name and is skipped, while ".a.json" is read.
        if (entry.suffix() != QLatin1String("json") || entry.completeBaseName().isEmpty())
            continue;
        const std::optional<QByteArray> bytes = files::readAll(entry.filePath(), files::cap::settings);
        if (!bytes)
            continue;
        std::optional<ClaudeSession> session = parse(*bytes);
        if (session && isAlive(session->pid))
            sessions.push_back(std::move(*session));
    }
    return sorted(std::move(sessions));
}

std::optional<ClaudeSession> parse(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<qint32> pid = wholePid(object.value(QStringLiteral("pid")));
    const QJsonValue cwd = object.value(QStringLiteral("cwd"));
    if (!pid || !cwd.isString())
        return std::nullopt;
    ClaudeSession session;
    session.pid = *pid;
    session.cwd = cwd.toString();
    session.name = textOr(object, QStringLiteral("name"));
    if (session.name.isEmpty())
        session.name = QFileInfo(session.cwd).fileName();
    session.sessionId = textOr(object, QStringLiteral("sessionId"));
    session.entrypoint = textOr(object, QStringLiteral("entrypoint"));
    session.socket = textOr(object, QStringLiteral("messagingSocketPath"));
    session.status = ClaudeSession::statusOf(textOr(object, QStringLiteral("status")));
    session.startedAt = millisDate(object.value(QStringLiteral("startedAt")));
    session.statusSince = millisDate(object.value(QStringLiteral("statusUpdatedAt")));
    // "updatedAt" stands in when "statusUpdatedAt" is missing or not a number; with neither, the
    // time stays absent.
    if (!session.statusSince)
        session.statusSince = millisDate(object.value(QStringLiteral("updatedAt")));
    return session;
}

std::vector<ClaudeSession> sorted(std::vector<ClaudeSession> sessions)
{
    std::stable_sort(sessions.begin(), sessions.end(), [](const ClaudeSession& a, const ClaudeSession& b) {
        const int rankA = rank(a.status);
        const int rankB = rank(b.status);
        // Time is compared within one rank. Of two sessions changed at 10:00 and 10:05, the 10:00
        // one leads if both wait, the 10:05 one if both are busy.
        if (rankA != rankB)
            return rankA < rankB;
        // The longest wait leads; among the others the latest change.
        return rankA == 0 ? sinceMillis(a) < sinceMillis(b) : sinceMillis(a) > sinceMillis(b);
    });
    return sessions;
}

std::vector<ClaudeSession> waitingFor(const std::vector<ClaudeSession>& sessions, double minutes, const QDateTime& now)
{
    std::vector<ClaudeSession> waiting;
    for (const ClaudeSession& session : sessions) {
        // Without a status time the wait counts as 0, so such a session is picked when `minutes`
        // is 0 or less. The bound is inclusive: for 5 minutes, 300000 ms qualifies and 299999 does
        // not.
        const qint64 waitedMillis = session.statusSince ? session.statusSince->msecsTo(now) : 0;
        if (session.status == ClaudeSession::Status::Waiting && waitedMillis >= minutes * 60000.0)
            waiting.push_back(session);
    }
    return waiting;
}

} // namespace tavrin::ClaudeSessions
