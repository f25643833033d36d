/*
 * Tests the path of a session from its file to the waiting list: parse reads one file's bytes,
 * load walks a folder and keeps live sessions, sorted orders them, and waitingFor picks those that
 * have waited long enough. Parsing, sorting and waiting are checked on values built in memory,
 * while loading uses real files and process ids. Times for sorting and waiting come from a fixed
 * UTC day, with the clock handed to waitingFor as an argument.
 */
#include "Tavrin/Usage/ClaudeSessions.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

using Status = ClaudeSession::Status;

QDateTime sessionsClock(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute), QTimeZone::utc());
}

QByteArray sessionFile(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The name doubles as the key by which the tests check order, through namesOf; the pid is the same
// for all, since neither sorting nor the waiting filter is tested on it.
ClaudeSession sessionNamed(const QString& name, Status status, std::optional<QDateTime> since)
{
    ClaudeSession session;
    session.pid = 100;
    session.name = name;
    session.cwd = u"/home/me/"_qs + name;
    session.status = status;
    session.statusSince = since;
    return session;
}

QStringList namesOf(const std::vector<ClaudeSession>& sessions)
{
    QStringList names;
    for (const ClaudeSession& session : sessions)
        names << session.name;
    return names;
}

// The pid of a process that has ended and been reaped.
qint32 endedPid()
{
    QProcess process;
    process.start(u"true"_qs, {});
    process.waitForFinished();
    return static_cast<qint32>(process.processId() > 0 ? process.processId() : 999999);
}

} // namespace

class ClaudeSessionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesASessionFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("sinceMillis"); // -1: absent

        const QJsonObject base{{u"pid"_qs, 4711}, {u"cwd"_qs, u"/home/me/dev/alpha"_qs}};
        // Starts from a copy of base and puts the extra fields over it, so each row names only
        // what differs. The lambda holds base by reference, so base has to outlive it.
        const auto with = [&base](std::initializer_list<std::pair<QString, QJsonValue>> extra) {
            QJsonObject object = base;
            for (const auto& [key, value] : extra)
                object.insert(key, value);
            return sessionFile(object);
        };
        QTest::newRow("everything") << with({{u"sessionId"_qs, u"s-1"_qs},
                                             {u"name"_qs, u"Beta work"_qs},
                                             {u"status"_qs, u"waiting"_qs},
                                             {u"statusUpdatedAt"_qs, 1700000000123.0}})
                                    << true << u"s-1"_qs << u"Beta work"_qs << u"waiting"_qs << qint64(1700000000123);
        // With no sessionId the id is built from the pid, 4711 giving pid-4711, and with no status
        // the session is unknown.
        QTest::newRow("no name: the folder's last component")
            << with({}) << true << u"pid-4711"_qs << u"alpha"_qs << u"unknown"_qs << qint64(-1);
        QTest::newRow("empty name: the folder's last component")
            << with({{u"name"_qs, u""_qs}}) << true << u"pid-4711"_qs << u"alpha"_qs << u"unknown"_qs << qint64(-1);
        QTest::newRow("an unknown status word") << with({{u"status"_qs, u"thinking"_qs}}) << true << u"pid-4711"_qs
                                                << u"alpha"_qs << u"unknown"_qs << qint64(-1);
        QTest::newRow("updatedAt stands in for statusUpdatedAt")
            << with({{u"status"_qs, u"busy"_qs}, {u"updatedAt"_qs, 1700000001000.0}}) << true << u"pid-4711"_qs
            << u"alpha"_qs << u"busy"_qs << qint64(1700000001000);
        // Only a number counts as a time: the same digits as text leave statusSince unset, yet the
        // session still parses.
        QTest::newRow("a text time is no time") << with({{u"statusUpdatedAt"_qs, u"1700000001000"_qs}}) << true
                                                << u"pid-4711"_qs << u"alpha"_qs << u"unknown"_qs << qint64(-1);
        QTest::newRow("no pid") << sessionFile({{u"cwd"_qs, u"/x"_qs}}) << false << QString() << QString() << QString()
                                << qint64(-1);
        QTest::newRow("a fractional pid") << sessionFile({{u"pid"_qs, 12.5}, {u"cwd"_qs, u"/x"_qs}}) << false
                                          << QString() << QString() << QString() << qint64(-1);
        // 4294967296 is 2^32, one past what 32 bits can hold; narrowing it could yield some other
        // pid, so the file is rejected.
        QTest::newRow("a pid beyond 32 bits") << sessionFile({{u"pid"_qs, 4294967296.0}, {u"cwd"_qs, u"/x"_qs}})
                                              << false << QString() << QString() << QString() << qint64(-1);
        QTest::newRow("a cwd that is no text") << sessionFile({{u"pid"_qs, 1}, {u"cwd"_qs, 3}}) << false << QString()
                                               << QString() << QString() << qint64(-1);
        QTest::newRow("an array") << QByteArray("[1,2]") << false << QString() << QString() << QString() << qint64(-1);
        QTest::newRow("not JSON") << QByteArray("pid=1") << false << QString() << QString() << QString() << qint64(-1);
    }

    void parsesASessionFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, parsed);
        const std::optional<ClaudeSession> session = ClaudeSessions::parse(bytes);
        QCOMPARE(session.has_value(), parsed);
        if (!session)
            return;
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QFETCH(qint64, sinceMillis);
        QCOMPARE(session->id(), id);
        QCOMPARE(session->name, name);
        QCOMPARE(ClaudeSession::statusText(session->status), status);
        QCOMPARE(session->statusSince.has_value(), sinceMillis >= 0);
        if (session->statusSince)
            QCOMPARE(session->statusSince->toMSecsSinceEpoch(), sinceMillis);
    }

    void sortsWaitingByLongestWaitAndTheRestByLatestChange()
    {
        // The input is mixed so that the order has to come from the sort; the two idle sessions
        // without a time show that ties keep their input order.
        const std::vector<ClaudeSession> sessions{
            sessionNamed(u"busy-early"_qs, Status::Busy, sessionsClock(10, 0)),
            sessionNamed(u"idle-none"_qs, Status::Idle, std::nullopt),
            sessionNamed(u"waiting-late"_qs, Status::Waiting, sessionsClock(10, 5)),
            sessionNamed(u"unknown-late"_qs, Status::Unknown, sessionsClock(11, 0)),
            sessionNamed(u"busy-late"_qs, Status::Busy, sessionsClock(10, 5)),
            sessionNamed(u"waiting-early"_qs, Status::Waiting, sessionsClock(10, 0)),
            sessionNamed(u"waiting-none"_qs, Status::Waiting, std::nullopt),
            sessionNamed(u"idle-early"_qs, Status::Idle, sessionsClock(9, 0)),
            sessionNamed(u"idle-none-second"_qs, Status::Idle, std::nullopt),
        };
        // Waiting comes first and runs from the longest wait, with an unknown time ahead of 10:00
        // and 10:05. Busy follows, latest first: 10:05 before 10:00. unknown-late comes after both
        // although 11:00 is later, so the status outranks the time there, and the idle sessions
        // without a time end the list.
        QCOMPARE(
            namesOf(ClaudeSessions::sorted(sessions)),
            (QStringList{u"waiting-none"_qs, u"waiting-early"_qs, u"waiting-late"_qs, u"busy-late"_qs, u"busy-early"_qs,
                         u"unknown-late"_qs, u"idle-early"_qs, u"idle-none"_qs, u"idle-none-second"_qs}));
    }

    void loadsLiveSessionsOfJsonFilesOnly()
    {
        QTemporaryDir folder;
        const qint32 live = static_cast<qint32>(QCoreApplication::applicationPid());
        const qint32 dead = endedPid();
        const auto write = [&folder](const QString& file, qint32 pid, const QString& name) {
            test::writeFile(
                folder.filePath(file),
                sessionFile(QJsonObject{{u"pid"_qs, pid}, {u"cwd"_qs, QString(u"/w/"_qs + name)}, {u"name"_qs, name}}));
        };
        // Of these files only a.json and .hidden.json get through: a leading dot is allowed, but
        // the suffix must be exactly .json in lower case, and subfolders aren't entered.
        write(u"a.json"_qs, live, u"alive"_qs);
        write(u".hidden.json"_qs, live, u"hidden"_qs);
        write(u"b.json"_qs, dead, u"ended"_qs);
        write(u"c.JSON"_qs, live, u"capitals"_qs);
        write(u"d"_qs, live, u"bare"_qs);
        write(u"nested/e.json"_qs, live, u"nested"_qs);
        test::writeFile(folder.filePath(u"f.json"_qs), "{broken");
        write(u"g.json"_qs, 0, u"zero"_qs);

        // Both sessions lack a status and a time, so their order could rest on the folder listing;
        // sorting the names takes that out of the check.
        QStringList names = namesOf(ClaudeSessions::load(folder.path()));
        names.sort();
        QCOMPARE(names, (QStringList{u"alive"_qs, u"hidden"_qs}));
        QVERIFY(ClaudeSessions::load(folder.filePath(u"absent"_qs)).empty());
    }

    void processLiveness_data()
    {
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<bool>("alive");
        QTest::newRow("this process") << static_cast<qint32>(QCoreApplication::applicationPid()) << true;
        // Process 1 usually belongs to another user, and it has to count as alive even when this
        // process may not signal it.
        QTest::newRow("init, someone else's") << qint32(1) << true;
        QTest::newRow("an ended process") << endedPid() << false;
        // To POSIX kill, 0 means the caller's own process group and -1 every process it may
        // signal, so neither names a single process and both must count as not alive.
        QTest::newRow("zero") << qint32(0) << false;
        QTest::newRow("negative: a process group") << qint32(-1) << false;
    }

    void processLiveness()
    {
        QFETCH(qint32, pid);
        QFETCH(bool, alive);
        QCOMPARE(ClaudeSessions::processAlive(pid), alive);
    }

    void theFolderFollowsTheEnvironment()
    {
        qputenv("BRUMMHOLT_SESSIONS_DIR", "");
        QCOMPARE(ClaudeSessions::defaultDir(), test::homeDir() + u"/.claude/sessions"_qs);
        // The variable is read at each call, so the second defaultDir sees the new value at once.
        qputenv("BRUMMHOLT_SESSIONS_DIR", "/tmp/elsewhere");
        QCOMPARE(ClaudeSessions::defaultDir(), u"/tmp/elsewhere"_qs);
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
    }

    void waitingSessionsCountFromTheirLastChange_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QStringList>("waiting");
        // At 10:00 the waits are 20 and 10 minutes, and a wait equal to the limit counts.
        QTest::newRow("ten minutes") << 10.0 << QStringList{u"since-9:40"_qs, u"since-9:50"_qs};
        QTest::newRow("eleven minutes") << 11.0 << QStringList{u"since-9:40"_qs};
        // An absent time counts as a wait of zero here, so it passes a limit of 0 but not 10 or
        // 11; in sorting, such a session goes ahead of the other waiting ones.
        QTest::newRow("none: a session without a time counts")
            << 0.0 << QStringList{u"since-9:40"_qs, u"since-9:50"_qs, u"no-time"_qs};
    }

    void waitingSessionsCountFromTheirLastChange()
    {
        QFETCH(double, minutes);
        QFETCH(QStringList, waiting);
        const std::vector<ClaudeSession> sessions{
            sessionNamed(u"since-9:40"_qs, Status::Waiting, sessionsClock(9, 40)),
            sessionNamed(u"since-9:50"_qs, Status::Waiting, sessionsClock(9, 50)),
            sessionNamed(u"no-time"_qs, Status::Waiting, std::nullopt),
            sessionNamed(u"busy"_qs, Status::Busy, sessionsClock(9, 0)),
        };
        // busy has been so for an hour and still doesn't show up, because only the status Waiting
        // counts; the result keeps the input order.
        QCOMPARE(namesOf(ClaudeSessions::waitingFor(sessions, minutes, sessionsClock(10, 0))), waiting);
    }
};

TAVRIN_TEST(ClaudeSessionsTest)

#include "ClaudeSessionsTest.moc"
