#pragma once

// A Cloudflare slice over its own store, running the real brummholt-mcp against a fake
// Cloudflare account, through a fake secrets runner that runs the words after "--".

#include "Tavrin/Cloudflare/CloudflareStore.h"

#include "tests/support/FakeCloudflare.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>

#include <memory>

namespace tavrin::test {

// "0123…ef" and "shop.example", 300 server errors in 2,000 requests, SSL "flexible".
FakeCloudflareZone shopZone();
// A second zone, "other.example".
FakeCloudflareZone otherZone();

// An executable shell script at `path` with `body` after the #! line.
void writeScript(const QString& path, const QByteArray& body);

struct CloudflareRig {
    StoreFixture fixture;
    QTemporaryDir bin;
    FakeCloudflare fake;
    std::unique_ptr<CloudflareStore> cloudflare;
    CloudflareHelper::Places places;

    // With `runner`, the fake secrets runner is installed. The account holds `zones` (the shop
    // and the other zone unless given).
    explicit CloudflareRig(bool runner = true, std::vector<FakeCloudflareZone> zones = {});
    ~CloudflareRig();

    static QString helper();
    QString runnerPath() const { return bin.path() + QStringLiteral("/verwahrix"); }
    // Replaces the helper by a script.
    void helperScript(const QByteArray& body);

    // A forced scan. True when it ended without an error and left a snapshot with zones in the
    // slice; otherwise the error is logged, for a test that goes on to read the snapshot.
    bool scan();
    template <typename T>
    T await(QCoro::Task<T> task)
    {
        std::optional<T> value;
        fixture.await([](QCoro::Task<T> inner, std::optional<T>& into) -> QCoro::Task<> {
            into = co_await std::move(inner);
        }(std::move(task), value));
        return *value;
    }
};

} // namespace tavrin::test
