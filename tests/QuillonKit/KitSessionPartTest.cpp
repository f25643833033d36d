// The session part made without a kit: each testing session starts its own count of reports and
// its own paid clock, and a sign-in keeps the token the calls then carry.

#include "QuillonKit/HeldTokenCalls.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/PartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class KitSessionPartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One rig carries both sessions, so whatever the first leaves behind would show in the second.
    // The first ends with 2 reports and 30 paid seconds; the second has to begin at 0 and 0.
    void aNewSessionStartsItsOwnCountAndClock()
    {
        PartFixture rig;
        QuillonKitSession& session = rig.session;
        const QString first = rig.onKit([&]() -> QCoro::Task<QString> {
            auto start = session.startSession();
            co_return (co_await start).id;
        });
        rig.onKit([&]() -> QCoro::Task<> {
            session.countReport(1);
            session.countReport(1);
            co_return;
        });
        rig.advance(30);
        QCOMPARE(rig.onKit([&]() -> QCoro::Task<qint64> { co_return session.foregroundSeconds(); }), 30);
        QCOMPARE(session.reportsCounted(), 2);
        // While a session is open, a record of it lies in storage under the key built from the
        // "session." prefix.
        QVERIFY(rig.storage->getData(rig.shared.key("session.")).has_value());

        const QString second = rig.onKit([&]() -> QCoro::Task<QString> {
            auto end = session.endSession(EndSessionReason::completed, std::nullopt, std::nullopt, std::nullopt);
            co_await end;
            auto start = session.startSession();
            co_return (co_await start).id;
        });
        // The clock has not moved since the first session ended, so the 0 seconds checked below
        // are exact. Without a reset they would still be 30.
        QVERIFY(second != first);
        QCOMPARE(session.reportsCounted(), 0);
        QCOMPARE(rig.onKit([&]() -> QCoro::Task<qint64> { co_return session.foregroundSeconds(); }), 0);
        // Taking a report back never counts below none.
        rig.onKit([&]() -> QCoro::Task<> {
            // The count is 0 here, so plain addition would give -1.
            session.countReport(-1);
            co_return;
        });
        QCOMPARE(session.reportsCounted(), 0);
    }

    void aSignInKeepsTheTokenTheCallsCarry()
    {
        PartFixture rig;
        rig.transport->script(u"/auth/tester/anonymous"_qs, {ScriptedStep{200, signInAnswer(u"minted"_qs, u"C-1"_qs)}});
        rig.transport->script(u"/v1/ping"_qs, {ScriptedStep{200, "{}"}});
        // The calls are made before the sign-in. The bearer header checked below can therefore
        // only come from a token they look up later, not from one copied when they were made.
        HeldTokenCalls calls(rig.shared.config(), rig.transport, rig.session.token());
        QVERIFY(rig.onKit([&]() -> QCoro::Task<bool> {
            // The code goes in with blanks around it, while the tester's code compared below is
            // the bare C-1, which the scripted answer carries too.
            auto login = rig.session.loginAnonymous(u"  C-1 "_qs, std::nullopt);
            co_return co_await login;
        }));
        QCOMPARE(rig.session.token(), std::optional<QString>(u"minted"_qs));
        QCOMPARE(rig.session.tester()->code, u"C-1"_qs);
        QVERIFY(rig.session.isTokenReady());
        rig.onKit([&]() -> QCoro::Task<> {
            auto ping = calls.get(u"/v1/ping"_qs);
            co_await ping;
        });
        QCOMPARE(rig.transport->requestsTo(u"/v1/ping"_qs).at(0).header("Authorization"), QByteArray("Bearer minted"));
        // The sign-in also writes the token to storage under the "auth." key, besides holding it
        // in the session.
        QVERIFY(rig.storage->getData(rig.shared.key("auth.")).value().contains("minted"));
    }
};

TAVRIN_TEST(KitSessionPartTest)
#include "KitSessionPartTest.moc"
