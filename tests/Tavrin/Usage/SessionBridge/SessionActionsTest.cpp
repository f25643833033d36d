/*
 * Runs a session scan through the action provider and reads the result back as snapshot text, both
 * over one store and one registry. Session files go into a temporary folder that an environment
 * variable points at, so the variable is set before the scan. The registry's bridge gets
 * usageBridge before the action runs, and the peeks are then set by hand so that the snapshot has
 * something to count.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageBridge.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

void writeBridgeSession(const QString& folder, const QString& name, const QString& status, qint64 minutesAgo)
{
    // The pid is the test's own process, because the session loader drops files whose process
    // isn't running. minutesAgo turns into epoch milliseconds: 15 gives a time 900000 ms before
    // now.
    const QJsonObject object{{u"pid"_qs, qint64(QCoreApplication::applicationPid())},
                             {u"sessionId"_qs, name},
                             {u"name"_qs, name},
                             {u"cwd"_qs, QString(u"/w/"_qs + name)},
                             {u"status"_qs, status},
                             {u"statusUpdatedAt"_qs, double(QDateTime::currentMSecsSinceEpoch() - minutesAgo * 60000)}};
    test::writeFile(folder + u'/' + name + u".json"_qs, QJsonDocument(object).toJson());
}

} // namespace

// The agent sessions through the automation bridge: the scan reads the session folder, and the
// snapshot lists the sessions, counts those waiting ten minutes or more and the answered peeks.
class SessionActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanAndSnapshot()
    {
        QTemporaryDir sessions;
        qputenv("BRUMMHOLT_SESSIONS_DIR", sessions.path().toUtf8());
        writeBridgeSession(sessions.path(), u"api"_qs, u"waiting"_qs, 15);
        writeBridgeSession(sessions.path(), u"web"_qs, u"waiting"_qs, 2);
        // "thinking" is no known status word, so this session stays in the scan's count of three
        // and is listed as unknown.
        writeBridgeSession(sessions.path(), u"docs"_qs, u"thinking"_qs, 1);
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        test::usageOf(store); // the sessions are the usage slice's
        MainRegistry registry(store);
        registry.bridge().add(usageBridge);
        WibbeltActionProvider actions(store, &registry);

        const ActionResult scanned = QCoro::waitFor(actions.execute(u"sessionsScan"_qs, {}));
        QVERIFY(scanned.success);
        QCOMPARE(scanned.message, u"3 sessions"_qs);
        SessionPeek answered;
        answered.lastAnswer = u"done"_qs;
        test::usageOf(store).set(&UsageState::sessionPeeks,
                                 QHash<QString, SessionPeek>{{u"api"_qs, answered}, {u"web"_qs, SessionPeek{}}});

        const QMap<QString, QString> snapshot =
            WibbeltStateProvider(store, &registry).capture(QDateTime::currentDateTimeUtc());
        // Waiting sessions come first, the longest wait ahead: api at 15 minutes, then web at 2.
        QCOMPARE(snapshot.value(u"sessions.list"_qs), u"api:waiting | web:waiting | docs:unknown"_qs);
        QCOMPARE(snapshot.value(u"sessions.waiting"_qs), u"1"_qs);
        // web has a peek too, but without an answer, so only api counts.
        QCOMPARE(snapshot.value(u"sessions.peeks"_qs), u"1"_qs);
        qunsetenv("BRUMMHOLT_SESSIONS_DIR");
    }
};

TAVRIN_TEST(SessionActionsTest)

#include "SessionActionsTest.moc"
