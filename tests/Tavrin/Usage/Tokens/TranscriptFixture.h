#pragma once

// Transcript lines and files as Claude Code writes them, for the token tests.

#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QtTest>

#include <cstdlib>

namespace tavrin::test {

struct AssistantLine {
    QString id;
    QString timestamp; // ISO 8601, as written
    qint64 input = 0;
    qint64 output = 0;
    QString model = QStringLiteral("claude-sonnet-4-5");
    QString cwd = QStringLiteral("/home/me/alpha");
    qint64 cacheWrite = 0;
    qint64 cacheRead = 0;
    QString request; // the request id; none written when empty

    QByteArray bytes() const
    {
        QJsonObject usage{{QStringLiteral("input_tokens"), input},
                          {QStringLiteral("output_tokens"), output},
                          {QStringLiteral("cache_creation_input_tokens"), cacheWrite},
                          {QStringLiteral("cache_read_input_tokens"), cacheRead}};
        QJsonObject message{{QStringLiteral("id"), id},
                            {QStringLiteral("model"), model},
                            {QStringLiteral("role"), QStringLiteral("assistant")},
                            {QStringLiteral("usage"), usage}};
        QJsonObject line{{QStringLiteral("type"), QStringLiteral("assistant")},
                         {QStringLiteral("timestamp"), timestamp},
                         {QStringLiteral("message"), message}};
        if (!cwd.isEmpty())
            line.insert(QStringLiteral("cwd"), cwd);
        if (!request.isEmpty())
            line.insert(QStringLiteral("requestId"), request);
        return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }
};

// The zone the token tests read days in: far enough from UTC that day keys differ.
inline QTimeZone berlin()
{
    return QTimeZone("Europe/Berlin");
}

// A time in Berlin, as ISO 8601 in UTC with milliseconds (what Claude Code writes).
inline QString berlinStamp(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, berlin()).toUTC().toString(Qt::ISODateWithMs);
}

inline void appendTo(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A POSIX TZ value of a zone where it is about noon now: a program run in it has the last hours
// in its today whenever the test runs, midnight included.
inline QString zoneAtNoon(const QDateTime& now)
{
    const int ahead = 12 - now.toUTC().time().hour(); // hours ahead of UTC, -11 to 12
    // POSIX counts the offset westward: "NOON-5" is five hours ahead of UTC.
    return QStringLiteral("NOON") + (ahead >= 0 ? u'-' : u'+') + QString::number(std::abs(ahead));
}

// Sets a file's modification time, so that the year and cut-off rules see it where the test wants.
inline void touchAt(const QString& path, const QDateTime& when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace tavrin::test
