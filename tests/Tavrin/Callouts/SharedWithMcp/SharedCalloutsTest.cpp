/*
 * Checks that the application and the MCP server, a process of its own, can write to one callout
 * database without losing each other's changes. The application's side runs as coroutines on the
 * test's event loop, while the server gets its requests as lines of JSON on standard input and
 * exits once that input is closed. One test lets both edit the same rows at the same time and
 * compares field by field. The other checks that the watch brings an agent's new callout into the
 * list, while the program's own writes cause no full reload.
 */
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Uuid.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The number of seeded callouts. Each side adds one new callout per round, so the table ends at 3
// * 40 = 120 rows, and the application makes 2 * 40 = 80 counted edits.
constexpr int sharedRounds = 40;

// Compact JSON contains no line breaks, so the added newline marks the end of the message. MCP
// over standard input separates its messages in just this way.
QByteArray rpc(int id, const QString& method, const QJsonObject& params)
{
    return QJsonDocument(
               QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, id}, {u"method"_qs, method}, {u"params"_qs, params}})
               .toJson(QJsonDocument::Compact)
        + '\n';
}

QByteArray toolCall(int id, const QString& tool, const QJsonObject& arguments)
{
    return rpc(id, u"tools/call"_qs, QJsonObject{{u"name"_qs, tool}, {u"arguments"_qs, arguments}});
}

// An agent's session: for each callout, take it and close it with a note; and new callouts.
QByteArray agentSession(const std::vector<Find>& seeded)
{
    // An MCP session opens with this request and the notification after it. The notification
    // carries no id because no answer is due.
    QByteArray input = rpc(1, u"initialize"_qs, QJsonObject{{u"protocolVersion"_qs, u"2025-06-18"_qs}});
    input += "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n";
    // Id 1 went to initialize. With three calls for each of 40 callouts the ids run from 2 to 121,
    // each used once.
    int id = 2;
    for (size_t i = 0; i < seeded.size(); ++i) {
        const QString callout = uuids::toText(seeded[i].id);
        input += toolCall(id++, u"zuruf_nehmen"_qs, {{u"id"_qs, callout}, {u"by"_qs, u"agent"_qs}});
        input += toolCall(id++, u"zuruf_erledigt"_qs, {{u"id"_qs, callout}, {u"note"_qs, u"note %1"_qs.arg(i)}});
        input += toolCall(id++, u"zuruf_anlegen"_qs, {{u"text"_qs, u"agent thought %1"_qs.arg(i)}});
    }
    return input;
}

// `seeded` is taken by value because the coroutine goes on after the caller's expression has
// ended. The other parameters are references, so what they refer to has to live until `done` is
// set.
QCoro::Task<> editAll(CalloutStore& callouts, std::vector<Find> seeded, int& saved, bool& done)
{
    for (size_t i = 0; i < seeded.size(); ++i) {
        // Started without waiting: the changes queue up and run in turn while the agent works.
        QCoro::Task<bool> titled = callouts.changes().editZuruf(seeded[i].id, u"App title %1"_qs.arg(i),
                                                                ZurufType::Problem);
        QCoro::Task<bool> placed = callouts.changes().assignCalloutToProject(seeded[i].id, u"/p/app"_qs);
        QCoro::Task<> captured = callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(
            u"app thought %1"_qs.arg(i));
        // The tasks are already running; co_await only collects their results. Each true counts as
        // one, so a round adds at most two.
        saved += int(co_await titled) + int(co_await placed);
        co_await captured;
    }
    done = true;
}

// The MCP server on the callout database at `path`, with an empty portfolio.
void startServer(QProcess& server, const QString& path)
{
    // Starts from the test's own environment so that the server keeps what it needs to run, with
    // only the database path added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"BRUMMHOLT_ZURUF_DB"_qs, path);
    server.setProcessEnvironment(environment);
    QDir().mkpath(test::homeDir() + u"/portfolio"_qs);
    server.start(test::buildDir() + u"/brummholt_mcp/brummholt-mcp"_qs,
                 {u"--root"_qs, test::homeDir() + u"/portfolio"_qs, u"--domain"_qs, u"dev.rovivo.tavrin.test"_qs});
}

} // namespace

class SharedCalloutsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theServerAndTheApplicationLoseNothingOfEachOther()
    {
        StoreFixture fixture;
        const QString path = QDir(fixture.root()).filePath(u"shared.db"_qs);
        auto database = std::make_shared<FindStore>(path);
        fixture.store().attachOnce<CalloutStore>().installCallouts(database,
                                                                   [] { return QDateTime::currentDateTimeUtc(); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        std::vector<Find> seeded;
        for (int i = 0; i < sharedRounds; ++i) {
            Find find;
            find.id = QUuid::createUuid();
            // Each callout gets its own time, at least 1000 seconds back, so all of them are older
            // than what is captured during the test.
            find.capturedAt = QDateTime::currentDateTimeUtc().addSecs(-1000 - i);
            find.source = u"typed"_qs;
            find.rawValue = u"seeded thought %1"_qs.arg(i);
            // Written straight to the database, past the CalloutStore, whose list learns of these
            // rows only through loadFinds() below.
            QVERIFY(database->insert(find));
            seeded.push_back(find);
        }
        fixture.await(callouts.actions().loadFinds());

        QProcess server;
        startServer(server, path);
        QVERIFY(server.waitForStarted(10000));
        int saved = 0;
        bool edited = false;
        // The edits go on whenever the event loop turns, which the QTRY wait below takes care of.
        // That is what makes them overlap with the server's work.
        QCoro::Task<> editing = editAll(callouts, seeded, saved, edited);
        server.write(agentSession(seeded));
        // The end of input is what makes the server finish; the wait below needs both that exit
        // and the edits' flag.
        server.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(edited && server.state() == QProcess::NotRunning, 60000);
        QCOMPARE(server.exitCode(), 0);
        QCOMPARE(saved, 2 * sharedRounds);
        const QList<QByteArray> answers = server.readAllStandardOutput().split('\n');
        // A tool that fails reports it as isError inside a normal result, so the exit code alone
        // would not show it. Where the field is missing, toBool() gives false. The last newline
        // leaves an empty piece, which is skipped.
        for (const QByteArray& line : answers) {
            if (!line.isEmpty())
                QVERIFY2(!QJsonDocument::fromJson(line)[u"result"_qs][u"isError"_qs].toBool(), line.constData());
        }

        for (size_t i = 0; i < seeded.size(); ++i) {
            // Read from the database, not from the list. A writer that put back a whole row from
            // an earlier reading would have wiped the other side's fields here.
            const Find stored = *database->lookup(seeded[i].id).find;
            // The application's changes…
            QCOMPARE(stored.title, std::optional(u"App title %1"_qs.arg(i)));
            QCOMPARE(stored.type, std::optional(ZurufType::Problem));
            QCOMPARE(stored.project, std::optional(u"/p/app"_qs));
            // …and the agent's.
            QCOMPARE(stored.takenBy, std::optional(u"agent"_qs));
            QCOMPARE(stored.status, Find::Status::Used);
            QCOMPARE(stored.answer, std::optional(u"note %1"_qs.arg(i)));
        }
        const std::vector<Find> all = database->all();
        QCOMPARE(int(all.size()), 3 * sharedRounds);
        // The list the application shows agrees with the database once it is read again.
        fixture.await(callouts.actions().loadFinds());
        QCOMPARE(int(fixture.store().attachOnce<CalloutStore>().finds().size()), 3 * sharedRounds);
    }

    // What an agent writes reaches the list by itself, without a restart; the program's own
    // writes do not make it read the whole table again.
    void theAgentsChangesShowWithoutARestart()
    {
        StoreFixture fixture;
        const QString path = QDir(fixture.root()).filePath(u"shared.db"_qs);
        auto database = std::make_shared<FindStore>(path);
        fixture.store().attachOnce<CalloutStore>().installCallouts(database,
                                                                   [] { return QDateTime::currentDateTimeUtc(); });
        int loads = 0;
        // Stands in for the normal reading of the table and counts how often it happens. It is set
        // before the watch and the first load, so that no read goes uncounted.
        fixture.store().attachOnce<CalloutStore>().actions().setReader([&loads](FindStore& finds) {
            ++loads;
            return finds.all();
        });
        fixture.store().attachOnce<CalloutStore>().actions().watchOtherWriters(std::chrono::milliseconds(50));
        // The first full read brings loads to 1; anything above that means the table was read
        // again.
        fixture.await(fixture.store().attachOnce<CalloutStore>().actions().loadFinds());
        QVERIFY(fixture.store().attachOnce<CalloutStore>().finds().empty());
        fixture.await(fixture.store().attachOnce<CalloutStore>().capture().captureFromClipboard(u"my own thought"_qs));
        // The watch looks every 50 ms and tells of no look that found nothing new: six looks' time.
        QVERIFY(!QTest::qWaitFor([&loads] { return loads > 1; }, 300));

        QProcess server;
        startServer(server, path);
        QVERIFY(server.waitForStarted(10000));
        server.write(toolCall(1, u"zuruf_anlegen"_qs, {{u"text"_qs, u"an agent's thought"_qs}}));
        server.closeWriteChannel();
        // Waits for the server to exit, so its row is written before the five seconds for the list
        // to catch up begin.
        QVERIFY(server.waitForFinished(30000));
        // Fetches the list anew on each poll, since a reload may change it in between.
        const auto shown = [&fixture] {
            const std::vector<Find>& finds = fixture.store().attachOnce<CalloutStore>().finds();
            return std::any_of(finds.begin(), finds.end(),
                               [](const Find& find) { return find.rawValue == u"an agent's thought"_qs; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 5000);
        // One callout from the program and one from the agent: the reload must not show the
        // program's own twice.
        QCOMPARE(fixture.store().attachOnce<CalloutStore>().finds().size(), size_t(2));
    }
};

TAVRIN_TEST(SharedCalloutsTest)
#include "SharedCalloutsTest.moc"
