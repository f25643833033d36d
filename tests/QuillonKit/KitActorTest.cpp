/*
 * Runs a kit against a scripted transport and checks how it signs in, renews a refused token,
 * starts and ends sessions, and shows or hides access. A test scripts answers and stores saved
 * state before kit.start(), since starting reads the stored sign-in or asks for a new one. Later
 * calls run as coroutines on the kit's thread through onKit, which hands back their result, while
 * launch starts calls that must overlap. The verdict comes from the requests the transport
 * recorded, the pauses taken, what is left in the store and the kit's own state. Where two calls
 * must meet, a held answer keeps the first open until transport->release().
 */
#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/QuillonKit/SharedNumbers.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

const QString signInPath = QStringLiteral("/auth/tester/anonymous");
const QString sessionsPath = QStringLiteral("/v1/testers/sessions");
const QString profilePath = QStringLiteral("/v1/testers/me/profile");

// A body that is not a JSON object reads as an empty one, so a missing field shows up as an empty
// string or 0 in the comparisons.
QJsonObject bodyOf(const KitRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Calls `call` on the kit's thread without waiting for it; its end is recorded in `order`.
void launch(KitFixture& kit, std::shared_ptr<SharedNumbers> order, int number,
            std::function<QCoro::Task<>(QuillonKit&)> call)
{
    // Kit, order and call go into the inner coroutine as parameters, because parameters are copied
    // into its frame while captures stay in a lambda that is gone once this block ends. The frame
    // must also keep call itself alive: a coroutine lambda such as the one capturing `failures`
    // below reads its captures from that copy after it resumes.
    kit.onKit([k = kit.kit, order, number, call]() -> QCoro::Task<> {
        auto detached = [](std::shared_ptr<QuillonKit> kit, std::shared_ptr<SharedNumbers> order, int number,
                           std::function<QCoro::Task<>(QuillonKit&)> call) -> QCoro::Task<> {
            auto work = call(*kit);
            co_await work;
            // Reached only if the call ends without throwing; a call that is expected to fail has
            // to catch its own error, or its number is missing from `order`.
            order->add(number);
        };
        // The returned task is dropped on purpose. The coroutine has already run to its first
        // suspension and goes on by itself, so onKit returns while the call is still open.
        detached(k, order, number, call);
        co_return;
    });
}

// Gives the wait for a token the signature launch expects.
QCoro::Task<> waitForToken(QuillonKit& kit)
{
    auto ready = kit.session().onTokenReady();
    co_await ready;
}

} // namespace

class KitActorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initializeMintsATokenAndReleasesParkedWaitersInOrder()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // The third member of a step makes the service unreachable, the fourth holds the answer
        // until release(). Here the hold keeps the kit without a token while the waiters park.
        transport->script(signInPath, {ScriptedStep{200, signInAnswer(u"tok-1"_qs), false, true}});
        KitFixture kit(transport);
        // Starting with false comes back while the sign-in is still held; waiting for the start to
        // finish would block before release() is reached.
        kit.start(false);
        auto order = std::make_shared<SharedNumbers>();
        for (int number = 1; number <= 3; ++number)
            launch(kit, order, number, waitForToken);
        // Once the sign-in is known to be held, an empty list proves that the three waiters are
        // parked and did not slip through.
        QTRY_COMPARE(transport->heldCount(), 1);
        QVERIFY(order->numbers().empty());
        transport->release();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto done = k->lifecycle().awaitBootstrap();
            co_await done;
        });
        // Polled, because the end of the bootstrap does not promise that the waiters have already
        // run on. The comparison after it checks that they resumed first come, first served.
        QTRY_COMPARE(order->numbers().size(), size_t(3));
        QCOMPARE(order->numbers(), (std::vector<int>{1, 2, 3}));
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().isAuthenticated(); }));
        QCOMPARE(kit.stored(kit.keyOf(u"auth."_qs))->toObject().value(u"accessToken"_qs).toString(), u"tok-1"_qs);
    }

    void initializeRestoresAStoredTokenWithoutSigningIn()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        KitFixture kit(transport);
        // Has to be in the store before start, which looks there before it would sign in. No
        // sign-in answer is scripted, and none may be asked for.
        kit.store(kit.keyOf(u"auth."_qs), PersistedAuth{u"stored"_qs, u"t"_qs, u"C"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        QVERIFY(transport->requestsTo(signInPath).isEmpty());
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().isAuthenticated(); }));
    }

    void aSecondInitializeAnswersTheRunningKit()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(signInPath, {ScriptedStep{200, signInAnswer(u"tok-1"_qs)}});
        KitFixture kit(transport);
        kit.start();
        // Same config and same parts, so it meets the kit already running. The pointer must be the
        // same one, and the count of one sign-in shows that no second bootstrap ran.
        const auto again = finish(QuillonKit::initialize(kit.config, kit.parts, QVNChannel::beta));
        QCOMPARE(again.get(), kit.kit.get());
        QCOMPARE(transport->requestsTo(signInPath).size(), 1);
    }

    void aStoreBuildGetsNoKit()
    {
        KitFixture kit(std::make_shared<ScriptedTransport>());
        // The store channel answers with a null kit and also leaves the context empty, so code
        // that looks the kit up there must cope with finding none.
        QVERIFY(!finish(QuillonKit::initialize(kit.config, kit.parts, QVNChannel::store)));
        QVERIFY(!kit.context.kit());
    }

    void withoutAServiceAddressNothingIsSentAndNothingWaits_data()
    {
        // Neither an empty address nor plain http to a remote host is one the kit will send to.
        QTest::addColumn<QString>("base");
        QTest::newRow("unset") << QString();
        QTest::newRow("plain http") << u"http://api.example.com"_qs;
    }
    void withoutAServiceAddressNothingIsSentAndNothingWaits()
    {
        QFETCH(QString, base);
        auto transport = std::make_shared<ScriptedTransport>();
        KitFixture kit(transport, base);
        kit.start();
        QVERIFY(transport->requests().isEmpty());
        QVERIFY(kit.pauses->empty());
        // The token gate opens although there is no token; otherwise callers of onTokenReady()
        // would wait for a sign-in that cannot happen.
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().isTokenReady(); }));
    }

    void aSignInRefusedWithA4xxIsNotRepeated_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QList<qint64>>("pauses");
        QTest::newRow("401") << 401 << 1 << QList<qint64>{};
        QTest::newRow("403") << 403 << 1 << QList<qint64>{};
        // Five requests have four pauses between them, doubling from 1000 to 8000; no pause
        // follows the last failure. 408 and 429 are in the 4xx range but take this path too, while
        // 401 and 403 stop after one request.
        QTest::newRow("503") << 503 << 5 << QList<qint64>{1000, 2000, 4000, 8000};
        QTest::newRow("408: busy, not a no") << 408 << 5 << QList<qint64>{1000, 2000, 4000, 8000};
        QTest::newRow("429: busy, not a no") << 429 << 5 << QList<qint64>{1000, 2000, 4000, 8000};
    }
    void aSignInRefusedWithA4xxIsNotRepeated()
    {
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(QList<qint64>, pauses);
        auto transport = std::make_shared<ScriptedTransport>();
        // The one step answers however many sign-ins are made, so the count below is decided by
        // the kit and not by the script running out.
        transport->script(signInPath, {ScriptedStep{status, "no"}});
        KitFixture kit(transport);
        kit.start();
        QCOMPARE(transport->requestsTo(signInPath).size(), requests);
        QCOMPARE(QList<qint64>(kit.pauses->begin(), kit.pauses->end()), pauses);
    }

    // The path is: typed sign-in gives typed-1, the session start gets a 401, a second sign-in
    // gives typed-2, and the repeated start succeeds. The code stored at the outset is a different
    // one, so a renewal that went back to it would show in the second sign-in's body.
    void reauthenticationSignsInWithTheCodeTheTesterSignedInWith()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(signInPath,
                          {ScriptedStep{200, signInAnswer(u"typed-1"_qs, u"OSPREY-FENWICK"_qs)},
                           ScriptedStep{200, signInAnswer(u"typed-2"_qs, u"OSPREY-FENWICK"_qs)}});
        transport->script(sessionsPath, {ScriptedStep{401, "expired"}, ScriptedStep{200, sessionAnswer(u"s-1"_qs)}});
        KitFixture kit(transport);
        kit.config.syncSessions = true;
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"old"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        QVERIFY(kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            // The blanks and the line break around the code must not reach the renewal's request,
            // which is compared with the bare code.
            auto login = k->session().loginAnonymous(u"  OSPREY-FENWICK\n"_qs, std::nullopt);
            co_return co_await login;
        }));
        const auto session = kit.onKit([k = kit.kit]() -> QCoro::Task<TesterSession> {
            auto start = k->session().startSession();
            co_return co_await start;
        });
        QCOMPARE(session.id, u"s-1"_qs);
        const auto signIns = transport->requestsTo(signInPath);
        // One from the login and one from the renewal. The stored token spared the kit a sign-in
        // at start.
        QCOMPARE(signIns.size(), 2);
        QCOMPARE(bodyOf(signIns.at(1)).value(u"code"_qs).toString(), u"OSPREY-FENWICK"_qs);
        const auto starts = transport->requestsTo(sessionsPath);
        QCOMPARE(starts.size(), 2);
        QCOMPARE(starts.at(0).header("Authorization"), QByteArray("Bearer typed-1"));
        QCOMPARE(starts.at(1).header("Authorization"), QByteArray("Bearer typed-2"));
    }

    void onlyADefiniteRefusalDiscardsWhatTheKitKeeps_data()
    {
        QTest::addColumn<ScriptedStep>("signIn");
        QTest::addColumn<bool>("kept");
        // Status 0 is a placeholder here, since no answer arrives at all.
        QTest::newRow("unreachable") << ScriptedStep{0, {}, true} << true;
        QTest::newRow("503") << ScriptedStep{503, "down"} << true;
        // A success status with a body that holds no token says nothing about the tester, so it is
        // treated like an outage.
        QTest::newRow("undecodable 200") << ScriptedStep{200, "{}"} << true;
        // Only a 401, or the service's word that the token is revoked, ends the sign-in for good.
        QTest::newRow("401 from sign-in") << ScriptedStep{401, "no"} << false;
        // Same status as "403 from sign-in" below with the opposite outcome: the error text in the
        // body decides, not the 403.
        QTest::newRow("token revoked") << ScriptedStep{403, R"({"error":"token_revoked"})"} << false;
        QTest::newRow("403 from sign-in") << ScriptedStep{403, "banned"} << true;
        QTest::newRow("408 from sign-in") << ScriptedStep{408, "slow"} << true;
        QTest::newRow("429 from sign-in") << ScriptedStep{429, "later"} << true;
    }
    void onlyADefiniteRefusalDiscardsWhatTheKitKeeps()
    {
        QFETCH(ScriptedStep, signIn);
        QFETCH(bool, kept);
        auto transport = std::make_shared<ScriptedTransport>();
        transport->script(signInPath, {signIn});
        // Ending the session meets this 401, which is what sends the kit to the sign-in under
        // test.
        transport->script(u"/v1/testers/sessions/s-1"_qs, {ScriptedStep{401, "expired"}});
        KitFixture kit(transport);
        // Restored at start, which is how endSession has a session to end although the test starts
        // none.
        const QJsonObject session{{u"id"_qs, u"s-1"_qs},
                                  {u"projectId"_qs, u"proj-1"_qs},
                                  {u"lastActiveAt"_qs, u"2026-03-02T08:00:00.000Z"_qs}};
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"old"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.store(kit.keyOf(u"session."_qs), session);
        kit.store(kit.keyOf(u"phone."_qs), QJsonObject{{u"approved"_qs, true}});
        kit.start();
        const bool threw = kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            try {
                auto end = k->session().endSession(EndSessionReason::completed, std::nullopt, std::nullopt,
                                                   std::nullopt);
                co_await end;
            } catch (const QuillonKitError& error) {
                // Whatever the renewal met, the caller gets the 401 of its own request, with that
                // request's body "expired", and not the sign-in's error.
                co_return error == QuillonKitError::httpStatus(401, u"expired"_qs);
            }
            co_return false;
        });
        QVERIFY(threw);
        // Sign-in, session and phone record stand or fall together; dropping one alone would leave
        // state belonging to a tester who is no longer signed in.
        QCOMPARE(kit.stored(kit.keyOf(u"auth."_qs)).has_value(), kept);
        QCOMPARE(kit.stored(kit.keyOf(u"session."_qs)).has_value(), kept);
        QCOMPARE(kit.stored(kit.keyOf(u"phone."_qs)).has_value(), kept);
        // The session in memory has to follow the stored one, or the kit would go on using a
        // session it has already discarded.
        QCOMPARE(
            kit.onKit([k = kit.kit]() -> QCoro::Task<bool> { co_return k->session().currentSession().has_value(); }),
            kept);
    }

    void twoCallsThatMeetA401ShareOneReauthentication()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // Held so that the renewal stays open while both calls are under way. If it ended at once,
        // the first call could repeat its request and take the 401 meant for the second.
        transport->script(signInPath, {ScriptedStep{200, signInAnswer(u"new"_qs), false, true}});
        transport->script(u"/v1/testers/me/phone/link"_qs,
                          {ScriptedStep{401, "expired"}, ScriptedStep{401, "expired"},
                           ScriptedStep{200,
                                        jsonBytes({{u"code"_qs, u"123"_qs},
                                                   {u"url"_qs, u"https://l.example/1"_qs},
                                                   {u"appUrl"_qs, u"qvn://1"_qs},
                                                   {u"expiresAt"_qs, u"soon"_qs}})}});
        KitFixture kit(transport);
        kit.config.syncSessions = true;
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"old"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        auto order = std::make_shared<SharedNumbers>();
        auto link = [](QuillonKit& k) -> QCoro::Task<> {
            auto call = k.session().linkWithQvnApp();
            co_await call;
        };
        launch(kit, order, 1, link);
        launch(kit, order, 2, link);
        QTRY_COMPARE(transport->heldCount(), 1);
        transport->release();
        QTRY_COMPARE(order->numbers().size(), size_t(2));
        QCOMPARE(order->numbers(), (std::vector<int>{1, 2}));
        QCOMPARE(transport->requestsTo(signInPath).size(), 1);
        // Two refused requests and two repeats after the shared sign-in: 2 + 2 = 4. The last
        // scripted step answers both repeats.
        QCOMPARE(transport->requestsTo(u"/v1/testers/me/phone/link"_qs).size(), 4);
    }

    void overlappingStartsShareOneSessionStart()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // The first start is held so that the second one joins it, and then fails for both.
        transport->script(sessionsPath,
                          {ScriptedStep{500, "busy", false, true}, ScriptedStep{200, sessionAnswer(u"s-2"_qs)}});
        KitFixture kit(transport);
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"tok"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        auto failures = std::make_shared<SharedNumbers>();
        auto start = [failures](QuillonKit& k) -> QCoro::Task<> {
            try {
                auto started = k.session().startSession();
                co_await started;
            } catch (const QuillonKitError& error) {
                // Catching here lets launch record the call's number as well, so `order` counts
                // two ended calls and `failures` two errors from one request.
                failures->add(int(error.statusCode()));
            }
        };
        auto order = std::make_shared<SharedNumbers>();
        launch(kit, order, 1, start);
        launch(kit, order, 2, start);
        QTRY_COMPARE(transport->heldCount(), 1);
        transport->release();
        QTRY_COMPARE(order->numbers().size(), size_t(2));
        QCOMPARE(failures->numbers(), (std::vector<int>{500, 500}));
        QCOMPARE(transport->requestsTo(sessionsPath).size(), 1);
        // A failed shared start must not be kept as the answer for later callers: this one sends a
        // new request and gets the second step.
        const auto third = kit.onKit([k = kit.kit]() -> QCoro::Task<TesterSession> {
            auto started = k->session().startSession();
            co_return co_await started;
        });
        QCOMPARE(third.id, u"s-2"_qs);
        // A current session is answered as it is, and stays current.
        const auto current = kit.onKit([k = kit.kit]() -> QCoro::Task<QString> {
            auto again = k->session().startSession();
            const TesterSession answered = co_await again;
            // Joins the answered id and the current id, so that one comparison covers both.
            co_return answered.id + u'|' + k->session().currentSessionId().value_or(QString());
        });
        QCOMPARE(current, u"s-2|s-2"_qs);
        // The failed start and the third one; the fourth call added no request.
        QCOMPARE(transport->requestsTo(sessionsPath).size(), 2);
        const QJsonObject body = bodyOf(transport->requestsTo(sessionsPath).at(1));
        QCOMPARE(body.value(u"app_version"_qs).toString(), u"1.2.3"_qs);
        QCOMPARE(body.value(u"device_info"_qs).toObject().value(u"platform"_qs).toString(), u"linux"_qs);
    }

    void aSessionIdFromTheServiceIsOnePathSegment()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // Put into the path unescaped, this id would climb a directory with ".." and open a query
        // at "?". Escaped, "/" becomes %2F and "?" becomes %3F, and the id stays one segment.
        transport->script(sessionsPath, {ScriptedStep{200, sessionAnswer(u"a/../b?c"_qs)}});
        transport->script(u"/v1/testers/sessions/a%2F..%2Fb%3Fc"_qs, {ScriptedStep{204, {}}});
        KitFixture kit(transport);
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"tok"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto started = k->session().startSession();
            co_await started;
            auto end = k->session().endSession(EndSessionReason::lifecycleFlush, std::nullopt, std::nullopt, 12);
            co_await end;
        });
        const auto ends = transport->requests();
        QCOMPARE(ends.last().method, QByteArray("PUT"));
        // Read fully encoded, as a decoded path could not tell an escaped slash from a real
        // separator.
        QCOMPARE(ends.last().url.path(QUrl::FullyEncoded), u"/v1/testers/sessions/a%2F..%2Fb%3Fc"_qs);
        const QJsonObject body = bodyOf(ends.last());
        QCOMPARE(body.value(u"end_reason"_qs).toString(), u"lifecycle_flush"_qs);
        QCOMPARE(body.value(u"foreground_seconds"_qs).toInt(), 12);
        // A value passed as nullopt is left out of the body and not sent as null or 0.
        QVERIFY(!body.contains(u"bugs_found"_qs));
    }

    void foregroundSecondsCountPerSession()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        KitFixture kit(transport);
        kit.config.syncSessions = false;
        kit.store(kit.keyOf(u"phone."_qs), QJsonObject{{u"approved"_qs, false}});
        kit.start();
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto resumed = k->lifecycle().onAppResumed(); // starts the first session
            co_await resumed;
        });
        // These 100 seconds are closed by the pause and must be kept; the clock stands still
        // between pause and resume, so nothing is added there. With the 5 seconds after the resume
        // the first session comes to 105.
        kit.advance(100);
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto paused = k->lifecycle().onAppPaused();
            co_await paused;
            auto resumed = k->lifecycle().onAppResumed();
            co_await resumed;
        });
        kit.advance(5);
        const qint64 first = kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> {
            const qint64 seconds = k->session().foregroundSeconds();
            auto end = k->session().endSession(EndSessionReason::completed, std::nullopt, std::nullopt, seconds);
            co_await end;
            // Started while the app is still in the foreground. Its count begins here, so neither
            // the 105 nor the 5 seconds since the last resume carry over, and the next 10 seconds
            // give 10.
            auto second = k->session().startSession();
            co_await second;
            co_return seconds;
        });
        kit.advance(10);
        QCOMPARE(first, 105);
        QCOMPARE(kit.onKit([k = kit.kit]() -> QCoro::Task<qint64> { co_return k->session().foregroundSeconds(); }), 10);
        // A local session asks nothing of the service.
        QVERIFY(transport->requests().isEmpty());
    }

    void aGateRefusalHidesAccessAndOutrunsARefreshInFlight()
    {
        auto transport = std::make_shared<ScriptedTransport>();
        // The first profile answer makes access ready. The second says the same but is held, so it
        // arrives after the refusal and is out of date by then.
        transport->script(
            profilePath,
            {ScriptedStep{200, profileAnswer(true, true)}, ScriptedStep{200, profileAnswer(true, true), false, true}});
        transport->script(sessionsPath, {ScriptedStep{403, gateAnswer(u"phone_required"_qs)}});
        KitFixture kit(transport);
        kit.store(kit.keyOf(u"auth."_qs),
                  PersistedAuth{u"tok"_qs, u"t"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        kit.start();
        const QVNAccess ready = kit.onKit([k = kit.kit]() -> QCoro::Task<QVNAccess> {
            auto refresh = k->session().refreshAccess(true);
            co_return co_await refresh;
        });
        QVERIFY(ready == QVNAccess::ready);
        QCOMPARE(kit.context.access().handle(), std::optional<QString>(u"kestrel"_qs));
        // Taken after the first refresh, so the later difference counts just what the refusal and
        // the late answer change.
        const qint64 before = kit.context.access().generation();

        auto order = std::make_shared<SharedNumbers>();
        launch(kit, order, 1, [](QuillonKit& k) -> QCoro::Task<> {
            auto refresh = k.session().refreshAccess(true);
            co_await refresh;
        });
        // The refresh has to be on its way before the session start is refused; otherwise it would
        // be a newer answer and not an overtaken one.
        QTRY_COMPARE(transport->heldCount(), 1);
        const bool refused = kit.onKit([k = kit.kit]() -> QCoro::Task<bool> {
            try {
                auto started = k->session().startSession();
                co_await started;
            } catch (const QuillonKitError& error) {
                co_return error.statusCode() == 403;
            }
            co_return false;
        });
        QVERIFY(refused);
        transport->release();
        // Waits until the late answer has been handled. Checking sooner would pass even if that
        // answer brought access back.
        QTRY_COMPARE(order->numbers().size(), size_t(1));
        QVERIFY(kit.context.access().access() == QVNAccess::hidden);
        QVERIFY(!kit.context.access().handle());
        // One step for the refusal and none for the overtaken refresh: a maintainer who lets the
        // late profile through would see ready access, the handle back, or a higher generation.
        QCOMPARE(kit.context.access().generation(), before + 1);
    }
};

TAVRIN_TEST(KitActorTest)
#include "KitActorTest.moc"
