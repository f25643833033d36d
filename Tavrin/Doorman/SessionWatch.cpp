/*
 * Finds the projects where a Claude or Codex agent is at work, from two sources that sample()
 * joins: the process table and the Codex log folders. A process goes from runningProcesses()
 * through toolOf() to its working folder, a log through codexCwd() to the folder it recorded. Both
 * folders are then matched by project(), and one without an owner is dropped. What can't be read
 * gives an empty value and skips that one entry, so a single bad process or log doesn't end the
 * sample.
 */
#include "Tavrin/Doorman/SessionWatch.h"

#include "Tavrin/Platform/ProcText.h"
#include "common/BoundedRead.h"
#include "common/Cancelled.h"
#include "common/ProcFields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace tavrin::SessionWatch {

namespace {

constexpr qint64 codexFirstLineBytes = 1'048'576;
constexpr qint64 secondsPerDay = 86'400;

QString dayFolder(const QString& root, const QDate& day)
{
    // The padding matters: 7 March 2025 must give 2025/03/07, since 2025/3/7 would name another
    // folder.
    return root + u'/'
        + QStringLiteral("%1/%2/%3")
              .arg(day.year(), 4, 10, QLatin1Char('0'))
              .arg(day.month(), 2, 10, QLatin1Char('0'))
              .arg(day.day(), 2, 10, QLatin1Char('0'));
}

// argv[0] as the process started; a program started by bare name reads as the file it runs.
QString commandOf(const QString& procFolder)
{
    const std::optional<QByteArray> cmdline = ProcText::read(procFolder + QStringLiteral("/cmdline"));
    // A process can end between the listing of /proc and this read. The empty command makes
    // runningProcesses() leave it out.
    if (!cmdline)
        return {};
    const QString first = ProcFields::firstArgument(*cmdline);
    if (first.contains(u'/'))
        return first;
    // A bare name lacks the folder that toolOf() looks for, so the exe link supplies the full
    // path. Where the link can't be read, as for another user's process, the bare name stays.
    const QString executable = QFileInfo(procFolder + QStringLiteral("/exe")).symLinkTarget();
    return executable.isEmpty() ? first : executable;
}

// The first of two equal sessions stays and the order is kept, so in sample() a process wins over
// a log of the same tool and project.
std::vector<Session> withoutRepeats(std::vector<Session> sessions)
{
    QSet<QString> seen;
    std::vector<Session> kept;
    for (Session& session : sessions) {
        const QString key = session.tool + u'|' + session.projectPath;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(std::move(session));
    }
    return kept;
}

} // namespace

std::optional<QString> toolOf(const QString& command)
{
    // Tested before the name, because the last part of such a path need not be "claude":
    // /x/claude/versions/2.1 ends in "2.1".
    if (command.contains(QStringLiteral("/claude/versions/")))
        return QStringLiteral("Claude");
    // Only the whole last part counts: /usr/bin/Codex becomes "codex" and matches, codex-helper
    // doesn't.
    const QString name = command.section(u'/', -1).toLower();
    if (name == QStringLiteral("claude"))
        return QStringLiteral("Claude");
    if (name == QStringLiteral("codex"))
        return QStringLiteral("Codex");
    return std::nullopt;
}

std::optional<QString> codexCwd(const QString& logFile)
{
    const std::optional<QByteArray> head = files::readHead(logFile, codexFirstLineBytes).bytes;
    if (!head)
        return std::nullopt;
    const QList<QByteArray> lines = head->split('\n');
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) { return !line.isEmpty(); });
    if (first == lines.end())
        return std::nullopt;
    // A line cut off at the byte limit or otherwise broken doesn't parse. The document is then
    // empty, each lookup below gives an empty value, and the result is none.
    const QJsonDocument document = QJsonDocument::fromJson(*first);
    const QJsonValue cwd = document.object().value(QStringLiteral("payload")).toObject().value(QStringLiteral("cwd"));
    return cwd.isString() ? std::optional(cwd.toString()) : std::nullopt;
}

std::vector<Session> codexLogSessions(const std::vector<Project>& projects, const QDateTime& now, qint64 windowSeconds,
                                      const QString& root)
{
    std::vector<Session> found;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Yesterday's folder counts because of midnight: at 00:05 a log there last written at 23:58 is
    // 420 seconds old, inside a window of 600.
    for (const QDateTime& day : {now, now.addSecs(-secondsPerDay)}) {
        const QDir folder(dayFolder(root, day.toTimeZone(zone).date()));
        for (const QFileInfo& log : folder.entryInfoList(QDir::Files)) {
            if (log.suffix() != QStringLiteral("jsonl"))
                continue;
            const QDateTime written = log.lastModified();
            // An age of exactly `windowSeconds` still counts.
            if (!written.isValid() || written.secsTo(now) > windowSeconds)
                continue;
            const std::optional<QString> cwd = codexCwd(log.filePath());
            const std::optional<Project> owner = cwd ? project(*cwd, projects) : std::nullopt;
            if (owner)
                found.push_back({QStringLiteral("Codex"), owner->path, owner->name});
        }
    }
    return found;
}

std::vector<Process> runningProcesses()
{
    std::vector<Process> processes;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // /proc also holds folders that are no processes, such as sys; only a name that is a
        // number is a pid.
        if (!numeric)
            continue;
        const QString command = commandOf(proc.filePath(entry));
        if (!command.isEmpty())
            processes.push_back({pid, command});
    }
    return processes;
}

std::vector<Session> sample(const std::vector<Project>& projects, const QDateTime& now, const QString& codexRoot,
                            std::stop_token stop)
{
    std::vector<Session> sessions;
    for (const Process& process : runningProcesses()) {
        throwIfCancelled(stop);
        const std::optional<QString> tool = toolOf(process.command);
        if (!tool)
            continue;
        const std::optional<QString> cwd = ProcFields::workingDirectory(process.pid);
        const std::optional<Project> owner = cwd ? project(*cwd, projects) : std::nullopt;
        if (owner)
            sessions.push_back({*tool, owner->path, owner->name});
    }
    // The last point where a stop request takes effect; the reading of the logs below runs to its
    // end.
    throwIfCancelled(stop);
    for (Session& fromLog : codexLogSessions(projects, now, codexLogWindowSeconds, codexRoot))
        sessions.push_back(std::move(fromLog));
    return withoutRepeats(std::move(sessions));
}

} // namespace tavrin::SessionWatch
