// The kit starting while the tester service cannot be reached, against the same start with the
// service there. Each side starts a kit over memory storage with one report queued from an
// earlier run; the service (an HTTP server on 127.0.0.1) drops every connection while it is
// "down". Figures: how long `initialize` keeps its caller (the host's first window waits for
// nothing else), then, from the moment the service answers, the time until the kit holds a
// token ("ready") and until the queued report has been delivered. The unreachable side's
// service comes back 2 s after the start; the kit's sign-in retries after 1, 2, 4 and 8 s, so
// its "ready" lands at the next retry after that. Best of three; the machine is shared, so every
// figure is "loaded".

#include "QuillonKit/KitThread.h"
#include "QuillonKit/Outbox/OutboxRow.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "bench/support/BenchSupport.h"
#include "common/Json.h"
#include "tests/support/HttpStub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <cstdio>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

class NoSnapshots final : public SnapshotProviding {
public:
    QCoro::Task<Snapshot> deviceSnapshot() override { co_return Snapshot(); }
    QCoro::Task<Snapshot> appSnapshot() override { co_return Snapshot(); }
};

struct Figures {
    double initialize = 0; // seconds the caller of initialize waited
    double ready = 0; // seconds from the service answering to the kit holding a token
    double delivered = 0; // seconds from the service answering to the report delivered
};

const QByteArray signIn = R"({"accessToken":"tok","refreshToken":"r","userType":"tester",)"
                          R"("tester":{"id":"t","code":"KESTREL-BIRCHAM","projectId":"proj-1"}})";

template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> value;
    auto wrap = [](QCoro::Task<T> inner, std::optional<T>& out) -> QCoro::Task<> { out = co_await inner; };
    auto waiting = wrap(std::move(task), value);
    bench::waitUntil([&] { return value.has_value(); });
    return std::move(*value);
}

Figures startOnce(bool unreachable)
{
    std::atomic<bool> down = unreachable;
    std::atomic<int> delivered = 0;
    test::HttpStub service;
    service.handle([&](const test::StubRequest& request) {
        test::StubReply reply;
        if (down) {
            reply.dropped = true;
        } else if (request.path == "/auth/tester/anonymous") {
            reply.body = signIn;
        } else if (request.path == "/v1/testers/me/bug-reports") {
            reply.body = R"({"id":"r-1","status":"new"})";
            ++delivered;
        } else {
            reply.status = 404;
        }
        return reply;
    });

    QuillonKitConfig config;
    config.projectId = QStringLiteral("proj-1");
    config.testerCode = QStringLiteral("KESTREL-BIRCHAM");
    config.apiBaseURL = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(service.port()));
    config.syncSessions = true;
    QuillonKit::Parts parts;
    parts.transport = std::make_shared<URLSessionTransport>();
    parts.snapshots = std::make_shared<NoSnapshots>();
    auto storage = std::make_shared<InMemoryStorage>();
    parts.storage = storage;
    parts.drainEvery = std::chrono::milliseconds(0);
    {
        // A report left by the previous run, with its session.
        Outbox earlier(storage);
        earlier.enqueue(QStringLiteral("bug_report"), R"({"title":"t","sessionId":"s-1"})", {});
    }

    // The readings below are taken on the main thread, which sleeps until an event comes: a
    // millisecond beat wakes it to look.
    QTimer beat;
    beat.start(1);
    QElapsedTimer clock;
    clock.start();
    const std::shared_ptr<QuillonKit> kit = run(QuillonKit::initialize(config, parts, QVNChannel::beta));
    Figures figures;
    figures.initialize = double(clock.nsecsElapsed()) / 1e9;
    qint64 backAt = 0;
    if (unreachable) {
        bench::waitUntil([&] { return clock.elapsed() >= 2000; });
        down = false;
        backAt = clock.nsecsElapsed();
    }
    auto authenticated = [&] {
        return run(onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().isAuthenticated(); }));
    };
    bench::waitUntil(authenticated);
    figures.ready = double(clock.nsecsElapsed() - backAt) / 1e9;
    bench::waitUntil([&] { return delivered.load() > 0; });
    figures.delivered = double(clock.nsecsElapsed() - backAt) / 1e9;
    run(onKitThread([kit]() -> QCoro::Task<bool> {
        auto disposal = kit->lifecycle().dispose();
        co_await disposal;
        co_return true;
    }));
    return figures;
}

Figures bestOfThree(bool unreachable)
{
    Figures best{1e9, 1e9, 1e9};
    for (int round = 0; round < bench::sized(3, 1); ++round) {
        const Figures one = startOnce(unreachable);
        best.initialize = std::min(best.initialize, one.initialize);
        best.ready = std::min(best.ready, one.ready);
        best.delivered = std::min(best.delivered, one.delivered);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "kit_unreachable: the kit starting while the tester service drops every connection (back after 2 s), "
        "against the same start with the service there. Figures: the wait of initialize's caller, and from the "
        "service answering, the time to a token and to the delivery of a report queued by an earlier run. "
        "Best of three, loaded."));
    const Figures system = bestOfThree(true);
    const Figures peer = bestOfThree(false);
    std::printf(
        "service unreachable: initialize %.4f s, back -> ready %.3f s, back -> first delivered row %.3f s (loaded)\n",
        system.initialize, system.ready, system.delivered);
    std::printf(
        "service there:       initialize %.4f s, start -> ready %.3f s, start -> first delivered row %.3f s (loaded)\n",
        peer.initialize, peer.ready, peer.delivered);
    bench::report(QStringLiteral("kit_unreachable (initialize)"), system.initialize, peer.initialize,
                  QStringLiteral("the same start with the service there"),
                  bench::Aim::reference(QStringLiteral("the first call not delayed by an unreachable service")));
    const bool met = system.initialize < peer.initialize + 0.25;
    std::printf("aim: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
