// Transcript peeks of 20 running sessions whose transcripts hold more than 4 MiB each (the tail
// the reader takes), as the store reads them on the I/O pool when the Sessions list is shown.
// Two kinds of tail: sessions that finished their turn (every tool use answered, so the whole
// tail is walked for an open one) and sessions that wait on a tool (the walk stops early).
// The peer reads the same tails with a plain line scan: every line parsed whole by Qt's JSON
// reader, the tool uses and their results matched by id. Both name the same pending tool and the
// same recent tools; the aim is also a fixed time for all 20 together.

#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/Usage/SessionPeekReader.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>

#include <algorithm>
#include <cstdio>

using namespace tavrin;

namespace {

// Each size here and below is given as a pair, the second figure being much the smaller, so either
// run goes through the same steps on less data.
const int sessionCount = tavrin::bench::sized(20, 3);
// The first size exceeds the 4 MiB tail, so the reader has to start somewhere inside the file. The
// second fits within the tail, so plainScan then reads the file from its beginning and drops no
// line.
const qint64 transcriptBytes = tavrin::bench::sized<qint64>(5 * 1024 * 1024, 256 * 1024);

// Builds one transcript record as a single line. Compact JSON writes a newline inside a string as
// the two characters \n, so the many-line file text of a tool result stays within its record and
// splitting the file at '\n' cuts between records.
QByteArray line(const QString& type, const QJsonValue& content, int n)
{
    // Turn n becomes a time within one hour: 125 gives 10:02:05.125. The minutes would wrap at n =
    // 3600, but a turn takes over 3,000 bytes, so 5 MiB holds fewer than 1,750 turns and the
    // stamps rise through the file.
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
    // The id is unique within a transcript and appears in both the tool use and its result, which
    // is how a reader knows that the use was answered.
    const QString id = QStringLiteral("toolu_%1").arg(n);
    // 60 lines of 50 characters make 3,000 characters, the bulk of a turn. A reader that parses
    // every line whole pays for this text although neither the pending tool nor the recent ones
    // depend on it.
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
    // The result follows its use within the same turn, so a transcript made of whole turns leaves
    // no tool use open.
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

// Writes whole turns until the size is reached, so the file overshoots transcriptBytes by less
// than one turn and its last record is complete.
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
    // The open tool use is the last record of the file, so a walk from the end meets it first.
    // Without it, such a walk finds an answered use in every turn and has to go on through the
    // whole tail.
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

// Writes one transcript per session and returns the matching session list. Both kinds use the same
// working directories, so one project folder ends up holding, for example, done-0.jsonl and
// wait-0.jsonl; the prefix in the session id keeps the second set from overwriting the first.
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

// What the plain scan finds in one transcript's tail: the last tool use without a result, as
// its label, and the names of the last five tool uses.
struct Scanned {
    // Empty when every tool use in the tail has its result.
    std::optional<QString> pending;
    // Oldest first, and shorter than five when the tail holds fewer uses.
    QStringList recentTools;
};

// Gathers all uses and results in one forward pass and decides what is pending afterwards, because
// a use can be judged open once every later line has been seen.
Scanned plainScan(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("cannot read ") + path);
    const qint64 size = file.size();
    if (size > SessionPeekReader::tailBytes)
        file.seek(size - SessionPeekReader::tailBytes);
    QList<QByteArray> lines = file.readAll().split('\n');
    if (size > SessionPeekReader::tailBytes && !lines.isEmpty())
        lines.removeFirst(); // cut in the middle
    QStringList uses; // ids in order
    QHash<QString, QString> names;
    QHash<QString, QString> labels;
    QSet<QString> answered;
    for (const QByteArray& text : lines) {
        // The newline at the end of the file leaves an empty last piece. It parses to a null
        // document, whose object is empty, so it adds nothing.
        const QJsonObject record = QJsonDocument::fromJson(text).object();
        // A prompt's content is a plain string, for which toArray() gives an empty array, so
        // prompt lines pass through without a block to look at.
        for (const QJsonValue& value : record.value(u"message"_qs).toObject().value(u"content"_qs).toArray()) {
            const QJsonObject block = value.toObject();
            const QString type = block.value(u"type"_qs).toString();
            if (type == u"tool_use"_qs) {
                const QString id = block.value(u"id"_qs).toString();
                uses << id;
                // The name has to be stored before the label is made, since the next line reads it
                // back from the hash.
                names.insert(id, block.value(u"name"_qs).toString());
                labels.insert(id, SessionPeekReader::label(names.value(id), block.value(u"input"_qs).toObject()));
            } else if (type == u"tool_result"_qs) {
                answered.insert(block.value(u"tool_use_id"_qs).toString());
            }
        }
    }
    Scanned scanned;
    // Walks from the newest use backwards and stops at the first one without a result, so the
    // latest open use wins if there are several.
    for (auto id = uses.crbegin(); id != uses.crend() && !scanned.pending; ++id) {
        if (!answered.contains(*id))
            scanned.pending = labels.value(*id);
    }
    // With 12 uses this starts at index 7 and takes 7 to 11. With 3 uses the difference is -2,
    // which max raises to 0, so all three are taken.
    for (const QString& id : uses.mid(std::max<qsizetype>(0, uses.size() - 5)))
        scanned.recentTools << names.value(id);
    return scanned;
}

// Times the reader in two ways, all sessions together and one after another, then times the plain
// scan over the same files. The checks in between end in bench::fail if a peek is incomplete or
// the two sides disagree, so the figures printed at the end stand for equal results.
void measure(const QString& name, const std::vector<ClaudeSession>& sessions, const QString& root)
{
    QHash<QString, SessionPeek> peeks;
    const double together = bench::timeBest(5, [&] { peeks = SessionPeekReader::peekAll(sessions, root); });
    if (peeks.size() != sessionCount)
        bench::fail(QStringLiteral("%1: %2 peeks instead of %3").arg(name).arg(peeks.size()).arg(sessionCount));
    // value() returns a copy, and binding it to a const reference keeps that copy alive until the
    // function ends, where its pending tool is printed.
    const SessionPeek& first = peeks.value(sessions.front().id());
    if (first.answers.size() != 20 || first.recentTools.size() != 5 || !first.lastPrompt)
        bench::fail(name + QStringLiteral(": an incomplete peek"));
    const double oneByOne = bench::timeBest(3, [&] {
        for (const ClaudeSession& session : sessions)
            SessionPeekReader::peek(session.cwd, session.sessionId, root);
    });
    // Has to build the same path as sessionsIn, or the scan would not find the files.
    const auto pathOf = [&root](const ClaudeSession& session) -> QString {
        return root + u'/' + ClaudeActivity::encodedDirName(session.cwd) + u'/' + session.sessionId + u".jsonl"_qs;
    };
    // Overwritten for each session, so after the timing it holds the result of the last one. That
    // is why the comparison below takes the peek of sessions.back().
    Scanned scanned;
    const double peer = bench::timeBest(3, [&] {
        for (const ClaudeSession& session : sessions)
            scanned = plainScan(pathOf(session));
    });
    const SessionPeek& last = peeks.value(sessions.back().id());
    if (scanned.pending != last.pending || scanned.recentTools != last.recentTools)
        bench::fail(name
                    + QStringLiteral(": the peek names %1 pending and %2, the plain scan %3 and %4")
                          .arg(last.pending.value_or(u"nothing"_qs), last.recentTools.join(u", "_qs),
                               scanned.pending.value_or(u"nothing"_qs), scanned.recentTools.join(u", "_qs)));
    // The sequential time is the one compared with the peer, as both then read one transcript at a
    // time and the gain from running side by side does not count.
    bench::report(name + QStringLiteral(", one after another"), oneByOne, peer,
                  QStringLiteral("a plain line scan of the same tails, one after another"), bench::Aim::ratioAtMost(1));
    // The time for all sessions together is printed for reference; missing the 100 ms fails
    // nothing here.
    std::printf("%s: %d peeks side by side %.1f ms (for reference: under 100 ms); pending: %s\n", qPrintable(name),
                sessionCount, together * 1000, qPrintable(first.pending.value_or(QStringLiteral("none"))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("session peeks: the last 4 MiB of 20 transcripts of 5 MiB, read on the I/O pool"));
    const QString root = bench::scratchDir() + QStringLiteral("/projects");
    // Each set is written in full before its measurement starts, since the argument is evaluated
    // before the call. Writing the transcripts is therefore outside the timed parts.
    measure(QStringLiteral("finished turns"), sessionsIn(root, false), root);
    measure(QStringLiteral("waiting on a tool"), sessionsIn(root, true), root);
    return 0;
}
