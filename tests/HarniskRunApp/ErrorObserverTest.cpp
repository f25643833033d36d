/*
 * Drives an ErrorObserver over a shared ErrorBucket and checks the counts, entry list, pause state
 * and change signals it derives from it. Errors go into the bucket directly; the observer shows
 * them only after refresh(), or after onErrorAdded() and a turn of the event loop. The last two
 * tests go through the configured kit instead, where a report reaches the observer and, if a debug
 * server with a connected client is installed, that client too. There the order of steps matters:
 * each report must be processed before the server or client is added that must not hear of it.
 */
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/Bridge/DebugEvent.h"
#include "HarniskRunApp/Bridge/DebugServer.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/HarniskRunAppTestAccess.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// The entry of the next event line a debug client reads.
std::optional<ErrorEntry> nextAnnounced(QLocalSocket& client)
{
    // Waiting for a complete line keeps half a JSON text from being parsed. The wait runs the
    // event loop, which the server in this same process needs in order to write. A timeout and a
    // different event both end as nullopt.
    if (!QTest::qWaitFor([&client] { return client.canReadLine(); }, 5000))
        return std::nullopt;
    const DebugEvent event = DebugEvent::fromJson(json::parseValue(client.readLine()));
    if (event.event != QStringLiteral("error_added"))
        return std::nullopt;
    return ErrorEntry::fromJson(event.entry);
}

struct Spies {
    // The spies count from construction on, so a test that wants only later changes builds them
    // after its first refresh().
    explicit Spies(ErrorObserver& observer)
        : errors(&observer, &ErrorObserver::errorsChanged),
          total(&observer, &ErrorObserver::totalErrorCountChanged),
          unique(&observer, &ErrorObserver::uniqueErrorCountChanged),
          has(&observer, &ErrorObserver::hasErrorsChanged),
          paused(&observer, &ErrorObserver::pausedChanged)
    {
    }
    QSignalSpy errors, total, unique, has, paused;
};

} // namespace

class ErrorObserverTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before and cleanup() after each test function, so a kit configured by
    // one test does not carry over into the next.
    void init() { HarniskRunAppTestAccess::reset(); }
    void cleanup() { HarniskRunAppTestAccess::reset(); }

    void errorsOfOneTurnShareOneRefresh()
    {
        auto bucket = std::make_shared<ErrorBucket>(2.0, 50);
        ErrorObserver observer(bucket);
        Spies spies(observer);
        // Ten different texts, so no two are merged and the unique count equals the total.
        for (int i = 0; i < 10; ++i) {
            bucket->add(test::writeError(QString::number(i)), QString(), ErrorSource::manual, std::nullopt);
            observer.onErrorAdded();
        }
        QVERIFY(!observer.hasErrors()); // not before the event loop turns
        QTRY_COMPARE(spies.errors.count(), 1);
        // Another pass over the event queue: a second refresh left over from the ten calls would
        // show up here as a second signal.
        QCoreApplication::processEvents();
        QCOMPARE(spies.errors.count(), 1);
        QCOMPARE(observer.uniqueErrorCount(), qsizetype(10));
        QCOMPARE(observer.totalErrorCount(), qint64(10));
        QCOMPARE(observer.errors().size(), std::size_t(10));
        QVERIFY(observer.hasErrors());
        // A later error schedules a refresh of its own.
        bucket->add(test::writeError(QStringLiteral("later")), QString(), ErrorSource::manual, std::nullopt);
        observer.onErrorAdded();
        QTRY_COMPARE(observer.uniqueErrorCount(), qsizetype(11));
    }

    void countsAndOrder()
    {
        test::ManualClock clock;
        auto bucket = std::make_shared<ErrorBucket>(2.0, 50, clock.clock());
        for (int i = 0; i < 3; ++i)
            bucket->add(test::writeError(QStringLiteral("old")), QString(), ErrorSource::manual, std::nullopt);
        // The step gives "new" a later time than "old", so the order checked below does not hang
        // on a tie.
        clock.advance(1);
        bucket->add(test::writeError(QStringLiteral("new")), QString(), ErrorSource::manual, std::nullopt);
        ErrorObserver observer(bucket);
        // refresh() reads the bucket at once, without the event loop. Three "old" and one "new"
        // give a total of 4 in 2 entries, the oldest at the front.
        observer.refresh();
        QCOMPARE(observer.totalErrorCount(), qint64(4));
        QCOMPARE(observer.uniqueErrorCount(), qsizetype(2));
        QVERIFY(observer.hasErrors());
        QCOMPARE(observer.errors().front().error, QStringLiteral("old"));
        QCOMPARE(observer.errors().back().error, QStringLiteral("new"));
    }

    void aRepeatChangesCountsButNotTheList()
    {
        auto bucket = std::make_shared<ErrorBucket>(2.0, 50);
        bucket->add(test::writeError(QStringLiteral("a")), QString(), ErrorSource::manual, std::nullopt);
        ErrorObserver observer(bucket);
        observer.refresh();
        // Built after the first refresh, so the step from no errors to one is not counted.
        Spies spies(observer);
        bucket->add(test::writeError(QStringLiteral("a")), QString(), ErrorSource::manual, std::nullopt);
        observer.refresh();
        // The repeat raises the total from 1 to 2 but leaves one entry, so only the total is
        // signalled. The entry's own count still reaches 2 in errors(), which means a listener to
        // errorsChanged alone does not hear of it.
        QCOMPARE(spies.errors.count(), 0);
        QCOMPARE(spies.total.count(), 1);
        QCOMPARE(spies.unique.count(), 0);
        QCOMPARE(spies.has.count(), 0);
        QCOMPARE(observer.errors().front().count, qint64(2));
    }

    void clearingKeepsThePause()
    {
        auto bucket = std::make_shared<ErrorBucket>(2.0, 50);
        bucket->add(test::writeError(QStringLiteral("a")), QString(), ErrorSource::manual, std::nullopt);
        ErrorObserver observer(bucket);
        observer.refresh();
        Spies spies(observer);
        observer.pause();
        // Pausing again changes nothing and must not signal a second time.
        observer.pause();
        QCOMPARE(spies.paused.count(), 1);
        QVERIFY(observer.isPaused() && bucket->isPaused());
        // The observer is empty straight after this call, with no refresh in between.
        observer.clearErrors();
        QVERIFY(observer.errors().empty());
        QCOMPARE(observer.totalErrorCount(), qint64(0));
        QCOMPARE(observer.uniqueErrorCount(), qsizetype(0));
        QVERIFY(!observer.hasErrors());
        QVERIFY(observer.isPaused());
        observer.resume();
        QVERIFY(!observer.isPaused() && !bucket->isPaused());
        // One signal for the pause and one for the resume; clearErrors() added none.
        QCOMPARE(spies.paused.count(), 2);
    }

    void aListenerThatPausesKeepsItsPause()
    {
        auto bucket = std::make_shared<ErrorBucket>(2.0, 50);
        ErrorObserver observer(bucket);
        // As the error overlay does when its screen appears.
        connect(&observer, &ErrorObserver::hasErrorsChanged, &observer, [&observer] {
            if (observer.hasErrors())
                observer.pause();
        });
        bucket->add(test::writeError(QStringLiteral("a")), QString(), ErrorSource::manual, std::nullopt);
        // The listener calls pause() while this refresh is still emitting. A refresh that went on
        // to publish a pause state read before the signal would undo it, in the observer or in the
        // bucket.
        observer.refresh();
        QVERIFY(observer.isPaused());
        QVERIFY(bucket->isPaused());
    }

    void debugClientsHearOfTheNewestEntry()
    {
        HarniskRunAppConfig config = test::kitConfig();
        config.deduplicationWindow = 600; // the repeat below must count into its entry
        HarniskRunApp& kit = HarniskRunApp::configure(config);
        // Without a server, or with one without clients, nothing is sent.
        kit.report(test::writeError(QStringLiteral("unheard")));
        // The first error must be through before a server exists, or it could still be announced
        // later.
        QTRY_VERIFY(kit.observer().hasErrors());
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/debug.sock");
        DebugServer server(9333, QStringLiteral("Tavrin"), {});
        // listen() returns an error if there is one, so nullopt means the server is listening.
        QCOMPARE(server.listen(path), std::nullopt);
        kit.installDebugServer(&server);
        kit.report(test::writeError(QStringLiteral("still unheard")));
        // Likewise the second error must be handled before the client connects, since the first
        // line the client reads has to be "newest".
        QTRY_COMPARE(kit.observer().uniqueErrorCount(), qsizetype(2));

        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(5000));
        // A connected socket on the client's side does not mean the server has registered it yet.
        // A report made before that would go unheard.
        QTRY_COMPARE(server.clientRegistry().clients.size(), 1);
        kit.report(test::writeError(QStringLiteral("newest")));
        std::optional<ErrorEntry> announced = nextAnnounced(client);
        QVERIFY(announced);
        QCOMPARE(announced->error, QStringLiteral("newest"));
        QCOMPARE(announced->count, qint64(1));
        // A repeat of an older error announces the entry first seen most recently.
        kit.report(test::writeError(QStringLiteral("unheard")));
        announced = nextAnnounced(client);
        QVERIFY(announced);
        QCOMPARE(announced->error, QStringLiteral("newest"));
        // "unheard" twice, "still unheard" and "newest" once each: 4 in total.
        QCOMPARE(kit.observer().totalErrorCount(), qint64(4));
        // One line per report, with nothing extra left in the socket.
        QVERIFY(!client.canReadLine());
    }

    void theKitForgetsADestroyedServer()
    {
        HarniskRunApp& kit = HarniskRunApp::configure(test::kitConfig());
        {
            // The inner scope destroys the server while it is still installed. The kit does not
            // own it and must drop its pointer by itself.
            DebugServer server(9333, QStringLiteral("Tavrin"), {});
            kit.installDebugServer(&server);
            QCOMPARE(kit.debugServer(), &server);
        }
        QCOMPARE(kit.debugServer(), nullptr);
        // Reporting has to work on without a server; a pointer kept past the scope would be used
        // here after its object is gone.
        kit.report(test::writeError(QStringLiteral("after the server")));
        QTRY_VERIFY(kit.observer().hasErrors());
    }
};

TAVRIN_TEST(ErrorObserverTest)

#include "ErrorObserverTest.moc"
