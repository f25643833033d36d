// Transcript peeks of 20 running sessions whose transcripts hold more than 4 MiB each (the tail
// the reader takes), as the store reads them on the I/O pool when the Sessions list is shown.
// Two kinds of tail: sessions that finished their turn (every tool use answered, so the whole
// tail is walked for an open one) and sessions that wait on a tool (the walk stops early).
// There is no peer: the aim is a fixed time for all 20 together.

#include "Tavrin/Usage/ClaudeActivity.h"
#include "Tavrin/Usage/SessionPeekReader.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace tavrin;

namespace {

constexpr int sessionCount = 20;
constexpr qint64 transcriptBytes = 5 * 1024 * 1024;

QByteArray line(const QString& type, const QJsonValue& content, int n)
{
    const QString stamp = QStringLiteral("2026-03-02T10:%1:%2.%3Z")
                              .arg((n / 60) % 60, 2, 10, QChar(u'0'))
                              .arg(n % 60, 2, 10, QChar(u'0'))
                              .arg(n % 1000, 3, 10, QChar(u'0'));
    const QJsonObject record{
        {QStringLiteral("type"), type},
        {QStringLiteral("timestamp"), stamp},
        {QStringLiteral("isSidechain"), false},
        {QStringLiteral("sessionId"), QStringLiteral("bench")},
        {QStringLiteral("cwd"), QStringLiteral("/home/dev/proj")},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("role"), type}, {QStringLiteral("content"), content}}}};
    return QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
}

// A turn as Claude Code writes one: a prompt, tool uses with their (large) results, an answer.
QByteArray turn(int n)
{
    const QString id = QStringLiteral("toolu_%1").arg(n);
    const QString fileText =
        QString(QStringLiteral("    return compute(value, other); // line of code\n")).repeated(60);
    QByteArray bytes = line(QStringLiteral("user"),
                            QStringLiteral("Please look at module %1 and fix the failing test").arg(n), n);
    bytes += line(QStringLiteral("assistant"),
                  QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                         {QStringLiteral("text"), QStringLiteral("Reading the module first.")}},
                             QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_use")},
                                         {QStringLiteral("id"), id},
                                         {QStringLiteral("name"), QStringLiteral("Read")},
                                         {QStringLiteral("input"),
                                          QJsonObject{{QStringLiteral("file_path"),
                                                       QStringLiteral("/home/dev/proj/src/m%1.cpp").arg(n)}}}}},
                  n);
    bytes += line(QStringLiteral("user"),
                  QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_result")},
                                         {QStringLiteral("tool_use_id"), id},
                                         {QStringLiteral("content"), fileText}}},
                  n);
    bytes += line(QStringLiteral("assistant"),
                  QJsonArray{QJsonObject{
                      {QStringLiteral("type"), QStringLiteral("text")},
                      {QStringLiteral("text"), QStringLiteral("Fixed: the loop stopped one short. ").repeated(8)}}},
                  n);
    return bytes;
}

void writeTranscript(const QString& path, bool waiting)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        bench::fail(QStringLiteral("cannot write ") + path);
    qint64 written = 0;
    for (int n = 0; written < transcriptBytes; ++n) {
        const QByteArray bytes = turn(n);
        file.write(bytes);
        written += bytes.size();
    }
    if (waiting) {
        file.write(
            line(QStringLiteral("assistant"),
                 QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_use")},
                                        {QStringLiteral("id"), QStringLiteral("toolu_wait")},
                                        {QStringLiteral("name"), QStringLiteral("Bash")},
                                        {QStringLiteral("input"),
                                         QJsonObject{{QStringLiteral("command"), QStringLiteral("make deploy")}}}}},
                 999999));
    }
}

std::vector<ClaudeSession> sessionsIn(const QString& root, bool waiting)
{
    std::vector<ClaudeSession> sessions;
    for (int n = 0; n < sessionCount; ++n) {
        ClaudeSession session;
        session.pid = 1000 + n;
        session.cwd = QStringLiteral("/home/dev/proj%1").arg(n);
        session.sessionId =
            QStringLiteral("%1-%2").arg(waiting ? QStringLiteral("wait") : QStringLiteral("done")).arg(n);
        const QString folder = root + u'/' + ClaudeActivity::encodedDirName(session.cwd);
        QDir().mkpath(folder);
        writeTranscript(folder + u'/' + session.sessionId + QStringLiteral(".jsonl"), waiting);
        sessions.push_back(session);
    }
    return sessions;
}

void measure(const QString& name, const std::vector<ClaudeSession>& sessions, const QString& root)
{
    QHash<QString, SessionPeek> peeks;
    const double together = bench::timeBest(5, [&] { peeks = SessionPeekReader::peekAll(sessions, root); });
    if (peeks.size() != sessionCount)
        bench::fail(QStringLiteral("%1: %2 peeks instead of %3").arg(name).arg(peeks.size()).arg(sessionCount));
    const SessionPeek& first = peeks.value(sessions.front().id());
    if (first.answers.size() != 20 || first.recentTools.size() != 5 || !first.lastPrompt)
        bench::fail(name + QStringLiteral(": an incomplete peek"));
    const double oneByOne = bench::timeBest(3, [&] {
        for (const ClaudeSession& session : sessions)
            SessionPeekReader::peek(session.cwd, session.sessionId, root);
    });
    std::printf("%s: %d peeks side by side %.1f ms (aim: under 100 ms), one after another %.1f ms; pending: %s\n",
                qPrintable(name), sessionCount, together * 1000, oneByOne * 1000,
                qPrintable(first.pending.value_or(QStringLiteral("none"))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("session peeks: the last 4 MiB of 20 transcripts of 5 MiB, read on the I/O pool"));
    const QString root = bench::scratchDir() + QStringLiteral("/projects");
    measure(QStringLiteral("finished turns"), sessionsIn(root, false), root);
    measure(QStringLiteral("waiting on a tool"), sessionsIn(root, true), root);
    return 0;
}
