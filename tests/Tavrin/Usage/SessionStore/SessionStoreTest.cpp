/*
 * Checks how the usage store turns session files and transcripts on disk into its state, and what
 * the read model and the change signal show of it. Each test writes files into two temporary
 * folders named by environment variables, builds a StoreFixture and calls refreshClaudeSessions
 * before any peek refresh, since the peeks belong to the sessions already in the state. The
 * session scan is a plain call, while peek refreshes are coroutine tasks that the fixture awaits.
 */
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SessionLimitsReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Usage/Sessions/PeekLines.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/HeldIoPool.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::peek;

namespace {

void writeSession(const QString& folder, const QString& sessionId, qint32 pid, const QString& cwd,
                  const QString& status, qint64 statusMillis)
{
    // statusMillis is an absolute epoch time in milliseconds, so a caller subtracts the age
    // itself: now - 60000 is one minute ago.
    const QJsonObject object{{u"pid"_qs, pid},
                             {u"sessionId"_qs, sessionId},
                             {u"cwd"_qs, cwd},
                             {u"status"_qs, status},
                             {u"statusUpdatedAt"_qs, double(statusMillis)}};
    test::writeFile(folder + u'/' + sessionId + u".json"_qs, QJsonDocument(object).toJson());
}

} // namespace

class SessionStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_sessions;
    std::unique_ptr<QTemporaryDir> m_transcripts;
    // A session is kept only while its process runs, and the test's own process surely does.
    const qint32 m_live = static_cast<qint32>(QCoreApplication::applicationPid());

private Q_SLOTS:
    // Qt Test calls this before each test function, so every test starts with empty folders;
    // assigning the new directories deletes the previous ones.
    void init()
    {
        m_sessions = std::make_unique<QTemporaryDir>();
        m_transcripts = std::make_unique<QTemporaryDir>();
        qputenv("BRUMMHOLT_SESSIONS_DIR", m_sessions->path().toUtf8());
        qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", m_transcripts->path().toUtf8());
    }

    void cleanup()
    {
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
    }

    void theReadModelGlancesAtTheSessions()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        writeSession(m_sessions->path(), u"s-busy"_qs, m_live, u"/w/alpha"_qs, u"busy"_qs, now - 60000);
        writeSession(m_sessions->path(), u"s-wait"_qs, m_live, u"/w/beta"_qs, u"waiting"_qs, now - 60000);
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::usageOf(store).refreshClaudeSessions();
        const SessionLimitsReading* reading = ProjectReadModel::find<SessionLimitsReading>(store);
        QVERIFY(reading);
        QStringList seen;
        for (const DisplaySession& session : reading->sessions())
            seen << session.sessionId + (session.waiting ? u" waiting"_qs : u" not waiting"_qs) + u' '
                    + QString::number(session.pid);
        // Sorted because this test is about the content, not the order: the store puts waiting
        // sessions ahead of busy ones.
        seen.sort();
        QCOMPARE(seen,
                 (QStringList{u"s-busy not waiting "_qs + QString::number(m_live),
                              u"s-wait waiting "_qs + QString::number(m_live)}));
        QVERIFY(!reading->storedLimits(u"Claude"_qs));
    }

    void readsTheSessionsAndTheirPeeks()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        writeSession(m_sessions->path(), u"s-busy"_qs, m_live, u"/w/alpha"_qs, u"busy"_qs, now - 60000);
        writeSession(m_sessions->path(), u"s-wait"_qs, m_live, u"/w/beta"_qs, u"waiting"_qs, now - 20 * 60000);
        // Pid 0 stands for no live process, so this session is dropped, which leaves two in the
        // state.
        writeSession(m_sessions->path(), u"s-gone"_qs, 0, u"/w/gamma"_qs, u"waiting"_qs, now);
        // The transcript is found by the cwd with its slashes turned into dashes, /w/beta to
        // -w-beta, and by the session id as the file name.
        test::writeFile(m_transcripts->path() + u"/-w-beta/s-wait.jsonl"_qs,
                        userSays(u"Deploy?"_qs)
                            + record(u"assistant"_qs,
                                     QJsonArray{toolUse(u"t1"_qs, u"Bash"_qs, {{u"command"_qs, u"make deploy"_qs}})}));

        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QSignalSpy changes(&test::usageOf(store), &UsageStore::sessionsChanged);
        test::usageOf(store).refreshClaudeSessions();
        QVERIFY(!changes.isEmpty());
        const std::vector<ClaudeSession>& sessions = test::usageOf(store).state().claudeSessions;
        QCOMPARE(sessions.size(), size_t(2));
        QCOMPARE(sessions.front().id(), u"s-wait"_qs);

        const QDateTime at = QDateTime::currentDateTimeUtc();
        // s-wait has waited 20 minutes, which passes the limit of 10 but not the limit of 30.
        QCOMPARE(test::usageOf(store).sessionsWaiting(10, at).size(), size_t(1));
        QCOMPARE(test::usageOf(store).sessionsWaiting(30, at).size(), size_t(0));

        changes.clear();
        fixture.await(test::usageOf(store).refreshSessionPeeks());
        QVERIFY(!changes.isEmpty());
        const QHash<QString, SessionPeek>& peeks = test::usageOf(store).state().sessionPeeks;
        QCOMPARE(peeks.keys(), QList<QString>{u"s-wait"_qs}); // the busy one has no transcript
        // The tool use t1 has no result yet, so it is pending, shown as the tool's name and its
        // command.
        QCOMPARE(peeks.value(u"s-wait"_qs).pending, u"Bash: make deploy"_qs);
        QCOMPARE(peeks.value(u"s-wait"_qs).lastPrompt, u"Deploy?"_qs);

        // The same tail again changes nothing and tells nobody.
        changes.clear();
        fixture.await(test::usageOf(store).refreshSessionPeeks());
        QVERIFY(changes.isEmpty());

        // One session read again: its tool got its result.
        test::appendTo(m_transcripts->path() + u"/-w-beta/s-wait.jsonl"_qs,
                       record(u"user"_qs, QJsonArray{toolResult(u"t1"_qs)}));
        // The appended result carries the id t1, which matches the open tool use and so clears the
        // pending text.
        fixture.await(test::usageOf(store).refreshSessionPeek(sessions.front()));
        QVERIFY(!test::usageOf(store).state().sessionPeeks.value(u"s-wait"_qs).pending);
    }

    // The transcripts are read on the I/O pool, never on the thread that runs the window.
    void peeksAreReadOffTheGuiThread()
    {
        writeSession(m_sessions->path(), u"s-1"_qs, m_live, u"/w/alpha"_qs, u"busy"_qs, 0);
        test::appendTo(m_transcripts->path() + u"/-w-alpha/s-1.jsonl"_qs, userSays(u"from the file"_qs));

        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::usageOf(store).refreshClaudeSessions();
        // While the pool is held nothing can be read off the GUI thread: the refresh must hand
        // its thread back with the transcript still unread.
        test::HeldIoPool held;
        // A QCoro task starts at once and runs up to its first suspension, so by the time this
        // line is done the refresh has already begun.
        QCoro::Task<> reading = test::usageOf(store).refreshSessionPeeks();
        QVERIFY(!test::usageOf(store).state().sessionPeeks.contains(u"s-1"_qs));
        held.release();
        // The pool has to be released first, or the await would wait on a read that can't start.
        fixture.await(std::move(reading));
        QCOMPARE(test::usageOf(store).state().sessionPeeks.value(u"s-1"_qs).lastPrompt, u"from the file"_qs);
    }
};

TAVRIN_TEST(SessionStoreTest)

#include "SessionStoreTest.moc"
