#pragma once

// What a part of the kit is handed, made without a kit: the shared members on memory storage with
// a scripted service and a clock the test moves, the trail, the counters and the session the
// other parts reach. Sessions are local unless synced, so that starting one sends nothing.
// Every call runs on the kit's thread (`onKit`), where the parts keep their state.

#include "QuillonKit/KitShared.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QuillonKitSession.h"
#include "QuillonKit/Reports/ReportTrail.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/ScriptedTransport.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::quillon::kittest {

struct PartFixture {
    // Synced sessions start at the service, and errors and crashes are then not filed.
    static QuillonKitConfig configOf(bool syncSessions)
    {
        QuillonKitConfig config;
        config.projectId = QStringLiteral("proj-1");
        config.testerCode = QStringLiteral("KESTREL-BIRCHAM");
        config.apiBaseURL = QUrl(QStringLiteral("http://127.0.0.1:9"));
        config.syncSessions = syncSessions;
        config.captureScreenViews = true;
        config.captureErrors = true;
        config.captureCrashes = true;
        return config;
    }
    KitParts partsOf()
    {
        KitParts parts;
        parts.transport = transport;
        parts.storage = storage;
        parts.drainEvery = std::chrono::milliseconds(0);
        parts.clock = [this] {
            std::lock_guard lock(clockMutex);
            return clock;
        };
        parts.pause = [](std::chrono::milliseconds, std::stop_token) -> QCoro::Task<> { co_return; };
        return parts;
    }

    template <typename Call>
    auto onKit(Call call)
    {
        return finish(onKitThread(std::move(call)));
    }
    void advance(qint64 seconds)
    {
        std::lock_guard lock(clockMutex);
        clock = clock.addSecs(seconds);
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<InMemoryStorage> storage = std::make_shared<InMemoryStorage>();
    std::mutex clockMutex;
    QDateTime clock{QDate(2026, 3, 2), QTime(9, 0), Qt::UTC};
    // Stands for the kit the parts keep alive while their work runs on.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    KitShared shared;
    int outboxFlushes = 0;
    ReportTrail trail;
    RawMetrics metrics;
    // What a part is handed to send the outbox: counts the sends.
    std::function<QCoro::Task<>()> countedFlush()
    {
        return [this]() -> QCoro::Task<> {
            ++outboxFlushes;
            co_return;
        };
    }
    QuillonKitSession session{shared, countedFlush()};

    explicit PartFixture(bool syncSessions = false)
        : shared(configOf(syncSessions), partsOf(), [life = life] { return std::static_pointer_cast<void>(life); })
    {
        shared.openStorage();
    }
};

} // namespace tavrin::quillon::kittest
