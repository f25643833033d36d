#pragma once

// The kit service over a settings domain of its own and a kit against the recording tester
// service on 127.0.0.1.

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "common/RunOnIoPool.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/support/JobGate.h"

#include <QUuid>

#include <memory>

namespace tavrin::betatest {

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

inline const QByteArray reportsPath = "/v1/testers/me/bug-reports";

inline StubReply answered(const QByteArray& body, int status = 200)
{
    return StubReply{status, body, {}, 0};
}

// The service over a settings domain of its own and a kit against the recording tester service:
// signed in as "tester-7", sessions "s-9" then "s-10", reports answered "r-1", its screenshot
// taken. `boots` counts the kits asked for; `declines` makes the kit stay off.
struct ServiceUnderTest {
    explicit ServiceUnderTest(bool switchOn = true)
        : settings(u"beta-service-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)),
          fixture(std::make_shared<URLSessionTransport>(), fake.baseUrl())
    {
        settings.setValue(QString::fromUtf16(BetaSettings::serviceAddressKey), fake.baseUrl());
        settings.setValue(QString::fromUtf16(BetaSettings::projectIdKey), u"proj-1"_qs);
        settings.setValue(QString::fromUtf16(BetaSettings::developerLiveLinkKey), switchOn);
        fixture.store(fixture.keyOf(u"auth."_qs),
                      PersistedAuth{u"tok"_qs, u"tester-7"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        fake.answer("/auth/tester/anonymous", {answered(signInAnswer(u"tok"_qs))});
        fake.answer("/v1/testers/sessions", {answered(sessionAnswer(u"s-9"_qs)), answered(sessionAnswer(u"s-10"_qs))});
        fake.answer("/v1/testers/sessions/s-9", {answered("{}")});
        fake.answer("/v1/testers/me/profile", {answered(profileAnswer(true, true))});
        fake.answer(reportsPath, {answered(R"({"id":"r-1","status":"new"})")});
        fake.answer("/v1/testers/me/bug-reports/r-1/attachments", {answered(R"({"id":"a-1"})")});
        restart();
    }

    // A service anew over the same settings and kit files, as after the program started again.
    void restart()
    {
        service = std::make_unique<QuillonKitService>(
            settings,
            [this](QuillonKitConfig config, QVNKitContext& context) -> QCoro::Task<std::shared_ptr<QuillonKit>> {
                ++boots;
                if (beforeKit) {
                    // A start held before its kit is made, which no release of a kit ends.
                    auto pass = [gate = beforeKit] { gate->pass(); };
                    co_await runOnIoPool(std::move(pass));
                }
                if (declines) {
                    // Declined on the kit's thread, as a real start answers: not at once.
                    auto hop = onKitThread([]() -> QCoro::Task<> { co_return; });
                    co_await hop;
                    co_return std::shared_ptr<QuillonKit>();
                }
                QuillonKit::Parts parts = fixture.parts;
                parts.useContext(context);
                auto starting = QuillonKit::initialize(std::move(config), std::move(parts), QVNChannel::beta);
                std::shared_ptr<QuillonKit> made = co_await starting;
                fixture.kit = made;
                co_return made;
            });
    }

    std::vector<OutboxRow> queued()
    {
        return fixture.onKit(
            [k = fixture.kit]() -> QCoro::Task<std::vector<OutboxRow>> { co_return k->reports().outbox().rows(); });
    }
    // A pass as when the way opens again: rows that wait out a failure go now.
    void flush()
    {
        fixture.onKit([k = fixture.kit]() -> QCoro::Task<> {
            k->reports().outbox().retryNow();
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
        });
    }
    // Starts the service and waits until its kit's start-up has ended: the kit answers its start
    // while the sign-in and the first drain of its outbox go on, and a drain under way passes
    // over a report filed meanwhile, which then waits for the next one.
    void startAndSettle()
    {
        finish(service->start());
        QVERIFY(fixture.kit);
        fixture.onKit([k = fixture.kit]() -> QCoro::Task<> {
            auto settled = k->lifecycle().awaitBootstrap();
            co_await settled;
        });
    }
    ReportResult report(std::optional<QByteArray> png)
    {
        return finish(service->reportBug(u"Title"_qs, u"Details"_qs, u"MenuBar"_qs, std::move(png)));
    }

    FakeTesterService fake;
    Defaults settings;
    KitFixture fixture;
    std::unique_ptr<QuillonKitService> service;
    int boots = 0;
    bool declines = false;
    // When set, each start waits at this gate before it makes its kit.
    std::shared_ptr<test::JobGate> beforeKit;
};

inline const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(64, 'x');

} // namespace tavrin::betatest
