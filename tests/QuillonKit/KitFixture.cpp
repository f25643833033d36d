#include "tests/QuillonKit/KitFixture.h"

#include "common/Json.h"

namespace tavrin::quillon::kittest {

KitFixture::KitFixture(std::shared_ptr<QVNHTTPTransport> transport, const QString& base)
{
    config.projectId = QStringLiteral("proj-1");
    config.testerCode = QStringLiteral("KESTREL-BIRCHAM");
    config.apiBaseURL = QUrl(base);
    config.syncSessions = true;
    parts.transport = std::move(transport);
    parts.snapshots = snapshots;
    parts.drainEvery = std::chrono::milliseconds(0);
    parts.connectivity = connectivity;
    parts.storage = storage;
    parts.useContext(context);
    // Both callbacks capture copies of the shared pointers and not the fixture, so they stay valid
    // for as long as the kit keeps them.
    parts.clock = [mutex = mutex, clock = clock] {
        std::lock_guard lock(*mutex);
        return *clock;
    };
    // Notes the length asked for and ends without waiting, so a retry follows at once. With no
    // wait to break off, the stop token goes unused.
    parts.pause = [mutex = mutex, pauses = pauses](std::chrono::milliseconds length, std::stop_token) -> QCoro::Task<> {
        {
            std::lock_guard lock(*mutex);
            pauses->push_back(length.count());
        }
        co_return;
    };
}

// An exception leaving a destructor would end the whole test program, so a failed disposal is only
// logged. A kit that was never started, or was taken out by the test, is skipped; one the test has
// already disposed of gets a second dispose().
KitFixture::~KitFixture()
{
    if (!kit)
        return;
    try {
        onKit([kit = kit]() -> QCoro::Task<> {
            auto disposal = kit->lifecycle().dispose();
            co_await disposal;
        });
    } catch (const std::exception& error) {
        qWarning("the kit was not disposed of: %s", error.what());
    }
}

void KitFixture::start(bool waitForBootstrap)
{
    kit = finish(QuillonKit::initialize(config, parts, QVNChannel::beta));
    if (kit && waitForBootstrap)
        onKit([kit = kit]() -> QCoro::Task<> {
            auto done = kit->lifecycle().awaitBootstrap();
            co_await done;
        });
}

// A negative number moves the clock back. From the initial 09:00:00, advance(90) makes the kit's
// next reading 09:01:30.
void KitFixture::advance(qint64 seconds)
{
    std::lock_guard lock(*mutex);
    *clock = clock->addSecs(seconds);
}

void KitFixture::store(const QString& key, const QJsonValue& value)
{
    storage->setData(json::compact(value), key);
}

std::optional<QJsonValue> KitFixture::stored(const QString& key) const
{
    const auto bytes = storage->getData(key);
    if (!bytes)
        return std::nullopt;
    return json::parseValue(*bytes);
}

// With the initial settings "saved_code." gives "saved_code.proj-1", while a prefix such as "x."
// gives "x.proj-1.KESTREL-BIRCHAM". The configuration is read at each call, so the key follows a
// changed project or code.
QString KitFixture::keyOf(const QString& prefix) const
{
    if (prefix == u"saved_code.")
        return prefix + config.projectId;
    return prefix + config.projectId + QLatin1Char('.') + config.testerCode;
}

} // namespace tavrin::quillon::kittest
