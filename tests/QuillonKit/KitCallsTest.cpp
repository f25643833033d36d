/*
 * Checks single calls of a kit, from the health check to the report outbox, and how kits share or
 * keep apart their contexts, by scripting the service's answers and reading back requests, stored
 * state and results. Most tests store a sign-in first, so that start needs no request for a token
 * and the counts cover just the call under test. Calls run on the kit's thread through onKit, and
 * the fixture's clock moves only by advance, which makes times and seconds exact.
 */
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Call it before kit.start(), which reads the stored sign-in. The token is "tok", which a test can
// look for later to see that nothing replaced it.
void signedInAsTesterT(KitFixture& kit)
{
    kit.store(kit.keyOf(u"auth."_qs), PersistedAuth{u"tok"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
}

} // namespace

class KitCallsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void healthIsA2xxAnswer_data()
    {
        QTest::addColumn<ScriptedStep>("answer");
        QTest::addColumn<bool>("healthy");
        QTest::newRow("200") << ScriptedStep{200, "ok"} << true;
        QTest::newRow("204") << ScriptedStep{204, {}} << true;
        // A redirect is an answer but not a 2xx, so it counts as unhealthy, and an unreachable
        // service gives false instead of an exception.
        QTest::newRow("301") << ScriptedStep{301, {}} << false;
        QTest::newRow("503") << ScriptedStep{503, {}} << false;
        QTest::newRow("unreachable") << ScriptedStep{0, {}, true} << false;
    }
    void healthIsA2xxAnswer()
    {
        QFETCH(ScriptedStep, answer);
        QFETCH(bool, healthy);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(u"/health"_qs, {answer});
        KitFixture kit(transport);
        signedInAsTesterT(kit);
        kit.start();
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            auto check = k->session().checkHealth();
            co_return co_await check;
        }),
                 healthy);
        const auto sent = transport->requestsTo(u"/health"_qs);
        // One request even for 503 and unreachable: the check reports what it met and does not try
        // again.
        QCOMPARE(sent.size(), 1);
        // The kit holds a token here, so the missing header shows that the check leaves it out.
        QVERIFY(sent.at(0).header("Authorization").isEmpty());
    }

    void loginKeepsAnUnreadableUserAsAnEmptyMap_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("members");
        QTest::newRow("no user") << QByteArray(R"({"accessToken":"a","refreshToken":"r"})") << 0;
        // A user of the wrong type is treated like a missing one: the login still succeeds with 0
        // members. The next row's object has id and n, hence 2.
        QTest::newRow("user a number") << QByteArray(R"({"accessToken":"a","refreshToken":"r","user":3})") << 0;
        QTest::newRow("user") << QByteArray(R"({"accessToken":"a","refreshToken":"r","user":{"id":1,"n":"x"}})") << 2;
    }
    void loginKeepsAnUnreadableUserAsAnEmptyMap()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, members);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(u"/auth/login"_qs, {ScriptedStep{200, answer}});
        KitFixture kit(transport);
        signedInAsTesterT(kit);
        kit.start();
        const int read = kit.onKit([k = kit.kit]() -> QCoro::Task<int> {
            auto login = k->session().login(u"a@example.com"_qs, u"pw"_qs);
            co_return int((co_await login).user.size());
        });
        QCOMPARE(read, members);
        // The e-mail sign-in keeps nothing.
        QCOMPARE(kit.stored(kit.keyOf(u"auth."_qs))->toObject().value(u"accessToken"_qs).toString(), u"tok"_qs);
    }

    void aFailedRenewalAnswersTheFirst401WithOneRequest()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // Both answers are 401, and their bodies tell them apart: "first" is the session
        // request's, "who" the sign-in's.
        transport->script(u"/auth/tester/anonymous"_qs, {ScriptedStep{401, "who"}});
        transport->script(u"/v1/testers/sessions"_qs, {ScriptedStep{401, "first"}});
        KitFixture kit(transport);
        signedInAsTesterT(kit);
        kit.start();
        const bool matched = kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            try {
                auto start = k->session().startSession();
                co_await start;
            } catch (const QuillonKitError& error) {
                co_return error == QuillonKitError::httpStatus(401, u"first"_qs);
            }
            co_return false;
        });
        QVERIFY(matched);
        // Without a new token the request is not repeated; a repeat could only carry the one just
        // refused.
        QCOMPARE(transport->requestsTo(u"/v1/testers/sessions"_qs).size(), 1);
    }

    void detachingEndsTheSessionWithItsForegroundSeconds()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(u"/v1/testers/sessions"_qs, {ScriptedStep{200, sessionAnswer(u"s-5"_qs)}});
        transport->script(u"/v1/testers/sessions/s-5"_qs, {ScriptedStep{204, {}}});
        KitFixture kit(transport);
        signedInAsTesterT(kit);
        kit.start();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            // Resuming starts session s-5, and its foreground time runs from here.
            auto resume = k->lifecycle().onAppResumed();
            co_await resume;
        });
        kit.advance(42);
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto detach = k->lifecycle().onAppDetached();
            co_await detach;
        });
        const auto ends = transport->requestsTo(u"/v1/testers/sessions/s-5"_qs);
        QCOMPARE(ends.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(ends.at(0).body).object();
        QCOMPARE(body.value(u"end_reason"_qs).toString(), u"lifecycle_flush"_qs);
        QCOMPARE(body.value(u"foreground_seconds"_qs).toInt(), 42);
        // The clock starts at 09:00:00 and was moved by 42 seconds, so the end time and the
        // foreground seconds agree.
        QCOMPARE(body.value(u"ended_at"_qs).toString(), u"2026-03-02T09:00:42.000Z"_qs);
        // Once the service has accepted the end, the stored session must go too, or the next start
        // would restore one that is over.
        QVERIFY(!kit.stored(kit.keyOf(u"session."_qs)));
    }

    void onlyTheReportsOwnFaultCountsTowardGivingUp_data()
    {
        QTest::addColumn<ScriptedStep>("answer");
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("attempts");
        const int pending = int(OutboxRowState::pending);
        const int failed = int(OutboxRowState::failedPermanent);
        // An outage, a busy service or a closed gate leaves the row pending with 0 attempts, so a
        // long spell of them cannot use up a report's tries.
        QTest::newRow("unreachable") << ScriptedStep{0, {}, true} << pending << qint64(0);
        QTest::newRow("500") << ScriptedStep{500, "x"} << pending << qint64(0);
        QTest::newRow("503") << ScriptedStep{503, "x"} << pending << qint64(0);
        QTest::newRow("408") << ScriptedStep{408, "x"} << pending << qint64(0);
        QTest::newRow("429") << ScriptedStep{429, "x"} << pending << qint64(0);
        // A 403 naming a gate reason can pass once the tester meets it, so the report waits. The
        // same status with the body "no" is held against the report, which fails for good at
        // attempt 1.
        QTest::newRow("403 gate") << ScriptedStep{403, gateAnswer(u"phone_required"_qs)} << pending << qint64(0);
        QTest::newRow("400") << ScriptedStep{400, "bad"} << failed << qint64(1);
        QTest::newRow("403 other") << ScriptedStep{403, "no"} << failed << qint64(1);
    }
    void onlyTheReportsOwnFaultCountsTowardGivingUp()
    {
        QFETCH(ScriptedStep, answer);
        QFETCH(int, state);
        QFETCH(qint64, attempts);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(u"/v1/testers/me/bug-reports"_qs, {answer});
        KitFixture kit(transport);
        signedInAsTesterT(kit);
        kit.start();
        const auto row = kit.onKit([k = kit.kit]() -> QCoro::Task<OutboxRow> {
            // Queued after start, so the flush below is what sends it. The row is read back
            // afterwards in the same coroutine, on the thread the outbox is used from.
            k->reports().outbox().enqueue(u"bug_report"_qs, R"({"title":"t","sessionId":"s-1"})", {});
            auto flush = k->reports().flushOutbox();
            co_await flush;
            co_return k->reports().outbox().rows().at(0);
        });
        // One flush sends a pending row once, even when the row stays pending afterwards.
        QCOMPARE(transport->requestsTo(u"/v1/testers/me/bug-reports"_qs).size(), 1);
        QCOMPARE(int(row.state), state);
        QCOMPARE(row.attempts, attempts);
    }

    void disposalFreesTheSlotForANewKit()
    {
        KitFixture first(std::make_shared<ScriptedTransport>());
        first.config.syncSessions = false;
        first.start();
        QCOMPARE(first.context.kit().get(), first.kit.get());
        first.onKit([k = first.kit]() -> QCoro::Task<> {
            auto disposal = k->lifecycle().dispose();
            co_await disposal;
        });
        // The fixture still holds its pointer to the kit at this point, so the slot was emptied by
        // the disposal and not by the last owner letting go.
        QVERIFY(!first.context.kit());
        first.kit.reset();
        KitFixture second(std::make_shared<ScriptedTransport>());
        second.config.syncSessions = false;
        // Must be set before start, which puts the new kit into this slot. The second kit
        // therefore appears in the first fixture's context.
        second.parts.slot = first.context.slot();
        second.start();
        QVERIFY(second.kit);
        QCOMPARE(first.context.kit().get(), second.kit.get());
    }

    // Each context starts a kit of its own: the second is not the first's.
    void twoContextsRunTwoKits()
    {
        KitFixture first(std::make_shared<ScriptedTransport>());
        KitFixture second(std::make_shared<ScriptedTransport>());
        first.config.syncSessions = false;
        second.config.syncSessions = false;
        first.start();
        second.start();
        QVERIFY(first.kit && second.kit);
        QVERIFY(first.kit != second.kit);
        // Checked with both kits running, so a slot shared between contexts would show the wrong
        // kit in one of them.
        QCOMPARE(first.context.kit().get(), first.kit.get());
        QCOMPARE(second.context.kit().get(), second.kit.get());
    }
};

TAVRIN_TEST(KitCallsTest)
#include "KitCallsTest.moc"
