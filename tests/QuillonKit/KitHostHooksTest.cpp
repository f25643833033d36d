/*
 * Makes the calls an application makes and then reads the outcome back. State inside the kit is
 * read through onKit(), which runs the call on the kit's thread and returns its result to the
 * test. The tests of disposal and release build a KitFixture over a fake service themselves,
 * because they change the drain interval, the pause or the way the kit starts; the other tests
 * that need a kit use ServiceKit.
 */
#include "QuillonKit/Wire/TransportFailure.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Fifty is well above the single crumb the caller expects, so a surplus one shows up in the count
// instead of being cut off.
std::vector<ReportBreadcrumb> crumbsOf(KitFixture& kit)
{
    return kit.onKit([k = kit.kit]() -> QCoro::Task<std::vector<ReportBreadcrumb>> {
        co_return k->reports().trail().lastCrumbs(50);
    });
}

} // namespace

// What the application hands the kit and reads of it besides reports: where the tester is for
// the live link, thrown errors, screens from any thread, the live state slot and the kit's end.
class KitHostHooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLiveContextHoldsTheNewestFifteenCrumbsOldestFirst()
    {
        ServiceKit kit([](QuillonKitConfig& config) { config.captureScreenViews = true; });
        kit.run([](QuillonKit& k) {
            // Eighteen screens overrun both limits checked below. Fifteen crumbs remain, from
            // Screen 4 (18 - 15 + 1) to Screen 18, and the list of recent screens keeps ten.
            for (int index = 1; index <= 18; ++index)
                k.reports().trackScreenView(u"Screen "_qs + QString::number(index));
        });
        const LiveContext context = kit.kit.onKit(
            [k = kit.kit.kit]() -> QCoro::Task<LiveContext> { co_return k->reports().liveContext(); });
        QCOMPARE(context.currentScreen, std::optional(u"Screen 18"_qs));
        QCOMPARE(context.recentScreens.size(), 10);
        QCOMPARE(context.recentScreens.last(), u"Screen 18"_qs);
        QCOMPARE(int(context.breadcrumbs.size()), 15);
        QCOMPARE(context.breadcrumbs.front().breadcrumbType, u"navigation"_qs);
        // The message puts "Screen: " before the name, and the name itself is "Screen 4", hence
        // the doubled word.
        QCOMPARE(context.breadcrumbs.front().message, u"Screen: Screen 4"_qs);
        QCOMPARE(context.breadcrumbs.back().message, u"Screen: Screen 18"_qs);
        QVERIFY(context.breadcrumbs.back().timestamp);
    }

    void aThrownError_data()
    {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("captureErrors");
        QTest::addColumn<QString>("crumbType");
        QTest::addColumn<QString>("crumbMessage");
        QTest::addColumn<qint64>("errors");
        // Thrown as a TransportFailure. It leaves a network crumb but adds nothing to the error
        // count, although capture is on.
        QTest::newRow("no answer at all") << true << u"connection refused"_qs << true << u"network"_qs
                                          << u"unhandled network error: connection refused"_qs << qint64(0);
        // Thrown below as a plain std::runtime_error, so here the wording marks it as a network
        // error. The crumb is left even with capture off.
        QTest::newRow("a lost connection, capture off")
            << false << u"The network connection was lost."_qs << false << u"network"_qs
            << u"unhandled network error: The network connection was lost."_qs << qint64(0);
        // The one row that counts as an error; its text goes into the crumb unchanged.
        QTest::newRow("any other error") << false << u"Disk full"_qs << true << u"error"_qs << u"Disk full"_qs
                                         << qint64(1);
    }
    void aThrownError()
    {
        QFETCH(bool, transport);
        QFETCH(QString, message);
        QFETCH(bool, captureErrors);
        QFETCH(QString, crumbType);
        QFETCH(QString, crumbMessage);
        QFETCH(qint64, errors);
        ServiceKit kit([captureErrors](QuillonKitConfig& config) { config.captureErrors = captureErrors; });
        kit.run([transport, message](QuillonKit& k) {
            if (transport)
                k.reports().trackError(TransportFailure(message.toStdString()));
            else
                k.reports().trackError(std::runtime_error(message.toStdString()));
        });
        const std::vector<ReportBreadcrumb> crumbs = crumbsOf(kit.kit);
        QCOMPARE(int(crumbs.size()), 1);
        QCOMPARE(crumbs.front().type, crumbType);
        QCOMPARE(crumbs.front().message, crumbMessage);
        // The weekly count is kept apart from the trail: a network failure appears in the crumbs
        // above but must leave this number at 0.
        QCOMPARE(
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<qint64> { co_return k->weekly().rawMetrics().errors; }),
            errors);
    }

    void aScreenFromAnyThreadReachesTheRunningKit()
    {
        ServiceKit kit;
        QuillonKit::trackScreen(kit.kit.context.kitSource(), u"Today › Settings"_qs);
        // trackScreen gets the source of the kit, not the kit, and the screen may arrive after the
        // call has returned. The macro therefore repeats the whole onKit call, handling events
        // between tries, until the name matches or its time runs out.
        QTRY_COMPARE(kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<std::optional<QString>> {
            co_return k->reports().trail().currentScreenName();
        }),
                     std::optional(u"Today › Settings"_qs));
    }

    void theLiveStateSlotKeepsTheLastProvider()
    {
        QuillonKit::setLiveStateProvider([] { return QJsonValue(u"first"_qs); });
        // The second provider replaces the first; they are not chained.
        QuillonKit::setLiveStateProvider([] { return QJsonValue(QJsonObject{{u"list"_qs, u"heute"_qs}}); });
        const LiveStateProvider provider = QuillonKit::liveStateProvider();
        QVERIFY(provider);
        QCOMPARE(provider(), QJsonValue(QJsonObject{{u"list"_qs, u"heute"_qs}}));
        // An empty function clears the slot. The slot belongs to the class and not to a kit, so a
        // provider left in it would still be there for later tests in the same process.
        QuillonKit::setLiveStateProvider({});
        QVERIFY(!QuillonKit::liveStateProvider());
    }

    void theCaptureSwitchesTurnTheNetworkLogOnAndOff()
    {
        ServiceKit kit;
        // Returns whether the kit took the request into its log. Each use makes a new call on the
        // kit's thread, so the switches below must take effect on the running kit, without a
        // restart.
        const auto record = [&kit] {
            return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<bool> {
                co_return k->reports().recordNetworkRequest(u"GET"_qs, u"https://example.org/a"_qs, 200, 12);
            });
        };
        QVERIFY(!record());
        kit.run([](QuillonKit& k) { k.reports().networkCapture().enable(); });
        QVERIFY(record());
        kit.run([](QuillonKit& k) { k.reports().networkCapture().disable(); });
        QVERIFY(!record());
    }

    // Disposal stops the background drain at once and drops what waited for the session.
    void disposalStopsTheDrainAndEmptiesTheBuffers()
    {
        // Declared before the kit and so destroyed after it: the service still answers while the
        // fixture's destructor disposes of the kit.
        FakeTesterService service;
        service.answer("/auth/tester/anonymous", {answered(signInAnswer(u"tok"_qs))});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // With an hour between drains the loop is running, but no drain falls due during the test
        // that could empty the buffer before disposal does.
        kit.parts.drainEvery = std::chrono::hours(1);
        kit.config.captureScreenViews = true;
        kit.start();
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->lifecycle().drainLoopRunning(); }));
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            k->reports().trackScreenView(u"Inbox"_qs);
            co_return;
        });
        // One crumb must be waiting beforehand, or the zero after disposal would prove nothing.
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qsizetype> {
            co_return qsizetype(k->reports().trail().waitingBreadcrumbs().size());
        }),
                 qsizetype(1));
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto disposal = k->lifecycle().dispose();
            co_await disposal;
        });
        QVERIFY(!kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->lifecycle().drainLoopRunning(); }));
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qsizetype> {
            // Neither size can be negative, so a sum of zero means both buffers are empty.
            co_return qsizetype(k->reports().trail().waitingBreadcrumbs().size()
                                + k->reports().trail().waitingEvents().size());
        }),
                 qsizetype(0));
        // The fixture still holds the kit, which is why its state could be read above, but the
        // context must no longer hand it out.
        QVERIFY(!kit.context.kit());
    }

    // A kit let go while its start-up sign-in waits, between two attempts or for an answer, ends
    // that start-up at once, on the system's own pause and transport: nothing is left holding the
    // kit (its thread may end next), and no attempt follows.
    void aKitReleasedDuringItsSignInIsLetGoAtOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        // Refused as busy: the kit pauses a second before its next attempt.
        QTest::newRow("pausing between attempts") << 503 << 0;
        // Unanswered for far longer than the test waits.
        QTest::newRow("waiting for an answer") << 200 << 600'000;
    }
    void aKitReleasedDuringItsSignInIsLetGoAtOnce()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        const QByteArray signInPath = "/auth/tester/anonymous";
        FakeTesterService service;
        tavrin::test::StubReply reply = answered(signInAnswer(u"tok"_qs));
        reply.status = status;
        reply.delayMs = delayMs;
        service.answer(signInPath, {reply});
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // Takes away the fixture's pause that ends at once. With it the retries would run straight
        // through, and the 503 row would never catch the kit between two attempts.
        kit.parts.pause = {};
        // Waiting for the start-up here would mean waiting for the very sign-in the test wants to
        // interrupt.
        kit.start(false);
        // The release has to fall in the middle of the sign-in, so the test first waits until the
        // service has seen the request.
        QTRY_COMPARE_WITH_TIMEOUT(service.requestsTo(signInPath).size(), qsizetype(1), 30000);
        // Gives up the fixture's own reference, so that the weak pointer tells whether anything
        // else still holds the kit. The fixture's destructor then finds no kit and skips its
        // disposal.
        const std::weak_ptr<QuillonKit> watched = std::exchange(kit.kit, nullptr);
        // The lambda owns a strong reference just for this call, so it does not keep the kit alive
        // during the wait below.
        kit.onKit([k = watched.lock()]() -> QCoro::Task<> {
            k->lifecycle().release();
            co_return;
        });
        // Without the release's effect the kit is held for the next attempts' pauses (1 s, 2 s,
        // 4 s, 8 s) or the exchange's whole minute.
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 10000);
        // A further attempt after the release would have made this two.
        QCOMPARE(service.requestsTo(signInPath).size(), qsizetype(1));
    }
};

TAVRIN_TEST(KitHostHooksTest)
#include "KitHostHooksTest.moc"
