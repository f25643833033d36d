/*
 * Runs a whole kit on a scripted transport and a clock that the test moves by hand, and checks
 * what its session does at start and while the app comes and goes. Config and stored records are
 * put in place before start(), since the kit has to find them as an earlier run would have left
 * them. Questions to the running kit go through onKit as small coroutines, whose results the test
 * compares. The token rows need no kit: they hand a fixed moment straight to the expiry check.
 */
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/TokenExpiry.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Makes a token of three pieces joined by dots, of which only the middle one carries meaning: a
// JSON object whose exp is the moment in whole seconds since the epoch. The outer pieces are mere
// filler, so the tests using it rely on no signature check.
QString tokenExpiringAt(const QDateTime& moment)
{
    const QByteArray claims =
        QJsonDocument(QJsonObject{{u"exp"_qs, double(moment.toSecsSinceEpoch())}}).toJson(QJsonDocument::Compact);
    // The claims use the URL alphabet of Base64 without trailing equals signs, the form web tokens
    // have.
    return u"h."_qs
        + QString::fromLatin1(claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + u".sig"_qs;
}

// The check gets this moment as its "now", so the rows give the same result whatever the machine's
// clock says.
const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

} // namespace

class KitSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Adoption and storage are separate columns because they can differ: a record that is no
    // session at all is not adopted, yet stays where it is.
    void aStoredSessionIsAdoptedOnlyWhileRecent_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("adopted");
        QTest::addColumn<bool>("keptInStorage");
        auto session = [](const QJsonValue& lastActiveAt) {
            QJsonObject object{{u"id"_qs, u"s-1"_qs}, {u"projectId"_qs, u"proj-1"_qs}};
            // An undefined value stands for a record that lacks the field altogether.
            if (!lastActiveAt.isUndefined())
                object.insert(u"lastActiveAt"_qs, lastActiveAt);
            return QJsonValue(object);
        };
        // The fixture's clock stands at 2026-03-02 09:00:00 UTC.
        QTest::newRow("11h59m ago") << session(u"2026-03-01T21:01:00.000Z"_qs) << true << true;
        // From 21:00 to 09:00 is exactly 12 hours, and that is already too old. The limit itself
        // is excluded; one minute less, as in the row above, is still adopted.
        QTest::newRow("12h ago") << session(u"2026-03-01T21:00:00.000Z"_qs) << false << false;
        // The age comes out as minus one hour, which is below the limit, so a clock that was set
        // back does not cost the tester the session.
        QTest::newRow("in the future") << session(u"2026-03-02T10:00:00.000Z"_qs) << true << true;
        // Without a readable time the age is unknown. Such a session counts as stale and its
        // record is removed.
        QTest::newRow("no lastActiveAt") << session(QJsonValue(QJsonValue::Undefined)) << false << false;
        QTest::newRow("unparsable lastActiveAt") << session(u"yesterday"_qs) << false << false;
        QTest::newRow("not a session") << QJsonValue(u"garbage"_qs) << false << true;
    }
    void aStoredSessionIsAdoptedOnlyWhileRecent()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, adopted);
        QFETCH(bool, keptInStorage);
        KitFixture kit(std::make_shared<ScriptedTransport>());
        kit.config.syncSessions = false;
        kit.store(kit.keyOf(u"session."_qs), stored);
        kit.start();
        QCOMPARE(
            kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().currentSessionId() == u"s-1"_qs; }),
            adopted);
        QCOMPARE(kit.stored(kit.keyOf(u"session."_qs)).has_value(), keptInStorage);
    }

    void aTokenIsKeptUnlessItExpiresWithinADay_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("expiresSoon");
        // The limit of one day lies between this row and the next: 23 hours left is too little, 25
        // is enough. A token already past its time counts as expiring soon as well.
        QTest::newRow("23h ahead") << tokenExpiringAt(noon.addSecs(23 * 3600)) << true;
        QTest::newRow("25h ahead") << tokenExpiringAt(noon.addSecs(25 * 3600)) << false;
        QTest::newRow("past") << tokenExpiringAt(noon.addSecs(-10)) << true;
        QTest::newRow("no exp") << u"h.e30.sig"_qs << false;
        // When no expiry can be read from a token, it is kept. An opaque token is therefore not
        // thrown away merely for having another shape.
        QTest::newRow("one piece") << u"opaque"_qs << false;
        QTest::newRow("not base64") << u"h.@@@.sig"_qs << false;
        QTest::newRow("not an object") << u"h.WzFd.sig"_qs << false;
    }
    void aTokenIsKeptUnlessItExpiresWithinADay()
    {
        QFETCH(QString, token);
        QFETCH(bool, expiresSoon);
        QCOMPARE(tokenExpiry::expiresSoon(token, noon), expiresSoon);
    }

    void anExpiringStoredTokenIsDiscardedWithTheSessionAndPhone()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        KitFixture kit(transport);
        kit.config.syncSessions = false;
        // The expiry is reckoned from the kit's own clock. Taken from the machine's clock, the
        // token could lie on either side of the one-day limit.
        const QDateTime now = kit.parts.clock();
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{tokenExpiringAt(now.addSecs(3600)), u"t"_qs, u"C"_qs, u"proj-1"_qs}.toJson());
        // The phone record belongs to the same sign-in, so it has to go together with the token.
        kit.store(kit.keyOf(u"phone."_qs), QJsonObject{{u"approved"_qs, false}});
        kit.start();
        QVERIFY(!kit.stored(kit.keyOf(u"auth."_qs)));
        QVERIFY(!kit.stored(kit.keyOf(u"phone."_qs)));
        QVERIFY(!kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().isAuthenticated(); }));
        // Quiet until a report: no sign-in of its own.
        QVERIFY(transport->requests().isEmpty());
    }

    void thePaidClockCountsForegroundStretches()
    {
        KitFixture kit(std::make_shared<ScriptedTransport>());
        kit.config.syncSessions = false;
        kit.start();
        const qint64 idle = kit.onKit(
            [k = kit.kit]() -> QCoro::Task<qint64> { co_return k->session().pausePaidClock(); });
        // Pausing a clock that was never resumed banks nothing and is no error.
        QCOMPARE(idle, 0);
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto resume = k->lifecycle().onAppResumed();
            co_await resume;
        });
        kit.advance(30);
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto again = k->lifecycle().onAppResumed(); // keeps the first moment
            co_await again;
        });
        // The stretch runs from the first resume: 30 + 15 = 45. Had the second resume started it
        // anew, the pause would leave only 15.
        kit.advance(15);
        const qint64 paused = kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> {
            auto pause = k->lifecycle().onAppPaused();
            co_await pause;
            co_return k->session().foregroundSeconds();
        });
        QCOMPARE(paused, 45);
        kit.advance(100); // in the background
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> { co_return k->session().foregroundSeconds(); }), 45);
    }

    void goingAwayBanksTheForegroundSecondsInTheCounters_data()
    {
        QTest::addColumn<bool>("detach");
        QTest::newRow("paused") << false;
        QTest::newRow("detached") << true;
    }
    void goingAwayBanksTheForegroundSecondsInTheCounters()
    {
        QFETCH(bool, detach);
        KitFixture kit(std::make_shared<ScriptedTransport>());
        kit.config.syncSessions = false;
        kit.start();
        // Plays one visit to the foreground: resume, let the time pass, then pause or detach. It
        // returns the running total from the counters, not the length of this visit, so the second
        // call gives 45 + 10 = 55.
        const auto stretch = [&kit, detach](qint64 seconds) {
            kit.onKit([k = kit.kit]() -> QCoro::Task<> {
                auto resume = k->lifecycle().onAppResumed();
                co_await resume;
            });
            kit.advance(seconds);
            return kit.onKit([k = kit.kit, detach]() -> QCoro::Task<qint64> {
                auto away = detach ? k->lifecycle().onAppDetached() : k->lifecycle().onAppPaused();
                co_await away;
                co_return k->weekly().rawMetrics().foregroundSeconds;
            });
        };
        QCOMPARE(stretch(45), 45);
        kit.advance(100); // in the background: not counted
        QCOMPARE(stretch(10), 55);
        // The total has to be in storage too, not only in memory, because a detached app may not
        // get another chance to write it.
        const auto stored = kit.stored(u"metrics_raw"_qs);
        QVERIFY(stored.has_value());
        QCOMPARE(stored->toObject().value(u"foregroundSeconds"_qs).toInteger(), 55);
    }

    void becomingInactiveLeavesOneLifecycleCrumbAndNothingElse()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        KitFixture kit(transport);
        kit.config.syncSessions = false;
        kit.start();
        const auto crumbs = [&kit] {
            return kit.onKit([k = kit.kit]() -> QCoro::Task<std::vector<ReportBreadcrumb>> {
                co_return k->reports().trail().lastCrumbs(50);
            });
        };
        // The trail and the request list are measured first, so that whatever the start itself
        // left there does not count.
        const std::size_t before = crumbs().size();
        const qsizetype requestsBefore = transport->requests().size();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            // Unlike resuming and pausing, this is a plain call with nothing to await.
            k->lifecycle().onAppInactive();
            co_return;
        });
        const std::vector<ReportBreadcrumb> after = crumbs();
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.back().type, u"lifecycle"_qs);
        QCOMPARE(after.back().message, u"inactive"_qs);
        QVERIFY(!after.back().screen);
        // The clock was not advanced in this test, so the stamp is still the moment at which the
        // fixture's clock stands.
        QCOMPARE(after.back().timestamp, u"2026-03-02T09:00:00.000Z"_qs);
        QCOMPARE(transport->requests().size(), requestsBefore);
        QCOMPARE(
            kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().currentSession().has_value(); }),
            false);
    }

    void aClockMovedBackCountsNoNegativeStretch()
    {
        KitFixture kit(std::make_shared<ScriptedTransport>());
        kit.config.syncSessions = false;
        kit.start();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto resume = k->lifecycle().onAppResumed();
            co_await resume;
        });
        kit.advance(20);
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> { co_return k->session().foregroundSeconds(); }), 20);
        // The open stretch now measures 20 - 60 = -40 seconds. It has to read as 0, or paid time
        // would be subtracted.
        kit.advance(-60);
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> { co_return k->session().foregroundSeconds(); }), 0);
    }
};

TAVRIN_TEST(KitSessionTest)
#include "KitSessionTest.moc"
