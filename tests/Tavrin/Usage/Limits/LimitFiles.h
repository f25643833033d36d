#pragma once

// Recorded limit files as the agents leave them: Claude Code's claude-limits.json in the support
// folder and a Codex session log line with its rate limits. Used by the store tests and the
// flows on the real program.

#include "Tavrin/AI/ClaudeUsage.h"
#include "tests/support/TestEnv.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace tavrin::test {

inline QJsonObject limitWindowJson(const ClaudeUsage::Reading& reading)
{
    return {{QStringLiteral("used_percentage"), reading.percent},
            {QStringLiteral("resets_at"), double(reading.resetsAt.toSecsSinceEpoch())},
            {QStringLiteral("captured_at"), double(reading.capturedAt.toSecsSinceEpoch())}};
}

// The limits file's bytes for these readings.
inline QByteArray claudeLimitsFile(const std::vector<ClaudeUsage::Reading>& readings)
{
    QJsonObject file;
    for (const ClaudeUsage::Reading& reading : readings)
        file.insert(enumToString(reading.window), limitWindowJson(reading));
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

inline void writeFileAt(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// One Codex log line: the five-hour reading as "primary", the seven-day one as "secondary".
inline QByteArray codexLogLine(const ClaudeUsage::Reading& fiveHour, const ClaudeUsage::Reading& sevenDay)
{
    auto window = [](const ClaudeUsage::Reading& reading, int minutes) {
        return QJsonObject{{QStringLiteral("used_percent"), reading.percent},
                           {QStringLiteral("resets_at"), double(reading.resetsAt.toSecsSinceEpoch())},
                           {QStringLiteral("window_minutes"), minutes}};
    };
    const QJsonObject limits{{QStringLiteral("primary"), window(fiveHour, 300)},
                             {QStringLiteral("secondary"), window(sevenDay, 10080)}};
    const QJsonObject line{{QStringLiteral("timestamp"), fiveHour.capturedAt.toUTC().toString(Qt::ISODateWithMs)},
                           {QStringLiteral("type"), QStringLiteral("event_msg")},
                           {QStringLiteral("payload"),
                            QJsonObject{{QStringLiteral("type"), QStringLiteral("token_count")},
                                        {QStringLiteral("rate_limits"), limits}}}};
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// A Codex session log below `home`/.codex/sessions holding `line`, last written at `written` (the
// reader looks at recent logs only, and the kernel's stamp would follow another clock than the test's).
inline QString writeCodexLog(const QString& home, const QByteArray& line, const QDateTime& written,
                             const QString& name = QStringLiteral("rollout"))
{
    const QString path = home + QStringLiteral("/.codex/sessions/2026/12/17/") + name + QStringLiteral(".jsonl");
    writeFileAt(path, line);
    stampFile(path, written);
    return path;
}

} // namespace tavrin::test
