#pragma once

// A signed-in kit against the fake tester service on 127.0.0.1, through the kit's real
// transport, with the answers its report calls need: a sign-in, sessions "s-9" then "s-10", the end of
// "s-9", and a report answered "r-1".

#include "QuillonKit/KitSource.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"

#include <functional>

namespace tavrin::quillon::kittest {

inline const QByteArray reportsPath = "/v1/testers/me/bug-reports";
inline const QByteArray demandPath = "/v1/testers/me/demand-signals";
inline const QByteArray notificationsPath = "/v1/testers/me/notifications";
inline const QByteArray readPath = "/v1/testers/me/notifications/read";
inline const QByteArray submissionsPath = "/v1/submissions";

inline tavrin::test::StubReply answered(const QByteArray& body)
{
    return tavrin::test::StubReply{200, body, {}, 0};
}

inline QJsonObject sentBody(const tavrin::test::StubRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

struct ServiceKit {
    // `configure` readies the configuration, `prepare` the kit's context and `assemble` its parts
    // (a store in front of the fixture's) before the start.
    explicit ServiceKit(std::function<void(QuillonKitConfig&)> configure = {},
                        std::function<void(QVNKitContext&)> prepare = {},
                        std::function<void(QuillonKit::Parts&)> assemble = {})
        : kit(std::make_shared<URLSessionTransport>(), service.baseUrl())
    {
        kit.store(kit.keyOf(QStringLiteral("auth.")),
                  PersistedAuth{QStringLiteral("tok"), QStringLiteral("tester-7"), QStringLiteral("KESTREL-BIRCHAM"),
                                QStringLiteral("proj-1")}
                      .toJson());
        service.answer("/auth/tester/anonymous", {answered(signInAnswer(QStringLiteral("tok")))});
        service.answer(
            "/v1/testers/sessions",
            {answered(sessionAnswer(QStringLiteral("s-9"))), answered(sessionAnswer(QStringLiteral("s-10")))});
        service.answer("/v1/testers/sessions/s-9", {answered("{}")});
        service.answer(reportsPath, {answered(R"({"id":"r-1","status":"new"})")});
        if (configure)
            configure(kit.config);
        if (prepare)
            prepare(kit.context);
        if (assemble)
            assemble(kit.parts);
        kit.start();
    }

    void startSession()
    {
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto start = k->session().startSession();
            co_await start;
        });
    }
    // Runs plain (not awaiting) work on the kit's thread.
    void run(std::function<void(QuillonKit&)> work)
    {
        kit.onKit([k = kit.kit, work]() -> QCoro::Task<> {
            work(*k);
            co_return;
        });
    }
    // The kit as the views find it: the fixture's while it runs.
    KitSource source() const
    {
        return [this] { return kit.kit; };
    }
    QList<tavrin::test::StubRequest> reports() const { return service.requestsTo(reportsPath); }
    std::vector<OutboxRow> queued()
    {
        return kit.onKit(
            [k = kit.kit]() -> QCoro::Task<std::vector<OutboxRow>> { co_return k->reports().outbox().rows(); });
    }

    FakeTesterService service;
    KitFixture kit;
};

} // namespace tavrin::quillon::kittest
