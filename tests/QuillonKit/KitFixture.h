#pragma once

// A kit under test: a configuration for a loopback service, memory storage, a clock the test
// moves and pauses that end at once but are remembered. Starts the kit, runs calls on the kit's
// thread and disposes of it at the end, so that the next test starts a kit of its own.

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/ScriptedConnectivity.h"

#include <QDateTime>
#include <QUuid>

#include <memory>
#include <mutex>
#include <vector>

namespace tavrin::quillon::kittest {

class FixedSnapshots final : public SnapshotProviding {
public:
    FixedSnapshots()
    {
        device.insert(QStringLiteral("platform"), QStringLiteral("linux"));
        app.insert(QStringLiteral("version"), QStringLiteral("1.2.3"));
    }
    Snapshot device;
    Snapshot app;
    // Copies: a co_return of a member would move it out.
    QCoro::Task<Snapshot> deviceSnapshot() override
    {
        Snapshot copy = device;
        co_return copy;
    }
    QCoro::Task<Snapshot> appSnapshot() override
    {
        Snapshot copy = app;
        co_return copy;
    }
};

struct KitFixture {
    explicit KitFixture(std::shared_ptr<QVNHTTPTransport> transport,
                        const QString& base = QStringLiteral("http://127.0.0.1:9"));
    ~KitFixture();

    // What the kit reaches on the GUI thread, the fixture's own, its live link switch in a
    // defaults domain of its own.
    QVNKitContext context{Defaults(QStringLiteral("test.kit.") + QUuid::createUuid().toString(QUuid::WithoutBraces))};
    QuillonKitConfig config;
    QuillonKit::Parts parts;
    std::shared_ptr<InMemoryStorage> storage = std::make_shared<InMemoryStorage>();
    std::shared_ptr<FixedSnapshots> snapshots = std::make_shared<FixedSnapshots>();
    // The network as the kit hears it: silent unless the test speaks.
    std::shared_ptr<ScriptedConnectivity> connectivity = std::make_shared<ScriptedConnectivity>();

    // Written on the kit's thread, read by the test once the call that wrote them has ended.
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<QDateTime> clock = std::make_shared<QDateTime>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    std::shared_ptr<std::vector<qint64>> pauses = std::make_shared<std::vector<qint64>>(); // ms

    std::shared_ptr<QuillonKit> kit;

    // Starts the kit; waits for its start-up sign-in to end unless told not to.
    void start(bool waitForBootstrap = true);
    void advance(qint64 seconds);
    void store(const QString& key, const QJsonValue& value);
    std::optional<QJsonValue> stored(const QString& key) const;
    QString keyOf(const QString& prefix) const;

    template <typename Call>
    auto onKit(Call call)
    {
        return finish(onKitThread(std::move(call)));
    }
};

} // namespace tavrin::quillon::kittest
