// A scan of an account of 50 zones through the real brummholt-mcp against the fake Cloudflare
// service answering every request after 100 ms. Its time is set against the floor for the
// connections it used: requests ÷ peak connections × 100 ms, the time those requests take when
// every connection is busy all along. A second scan with 429 answers for some zones checks that
// every zone lost that way is named as a problem.

#include "bench/support/BenchSupport.h"
#include "common/ProcessRunner.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "tests/support/FakeCloudflare.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int zones = 50;
constexpr int latencyMs = 100;
// Every seventh zone answers 429 in the second scan.
constexpr int throttledEvery = 7;
const QString domain = QStringLiteral("org.tavrin.bench-cloudflare");

QString zoneId(int n)
{
    return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
}

void fill(tavrin::test::FakeCloudflare& fake)
{
    for (int n = 0; n < zones; ++n) {
        tavrin::test::FakeCloudflareZone zone;
        zone.id = zoneId(n);
        zone.name = QStringLiteral("site%1.example").arg(n);
        zone.requests = 1000 + n;
        zone.dns = QJsonArray{QJsonObject{{QStringLiteral("name"), zone.name},
                                          {QStringLiteral("type"), QStringLiteral("CNAME")},
                                          {QStringLiteral("content"), QStringLiteral("site%1.pages.dev").arg(n)},
                                          {QStringLiteral("proxied"), true}}};
        fake.addZone(zone);
    }
    fake.addWorkerRow(QStringLiteral("api"), 10, 0);
    fake.setLatency(latencyMs);
}

// One scan; its seconds, the snapshot it wrote.
std::pair<double, tavrin::Cloudflare::Snapshot> scan(const tavrin::test::FakeCloudflare& fake)
{
    tavrin::ProcessRequest request;
    request.program = QStringLiteral(TAVRIN_BUILD_DIR "/brummholt_mcp/brummholt-mcp");
    request.arguments = {QStringLiteral("cloudflare"), QStringLiteral("scan"), QStringLiteral("--domain"), domain};
    request.setEnvironment.insert(QStringLiteral("BRUMMHOLT_CLOUDFLARE_API"), fake.base());
    request.setEnvironment.insert(QStringLiteral("CLOUDFLARE_API_TOKEN"), fake.token());
    request.timeout = std::chrono::seconds(120);
    QElapsedTimer clock;
    clock.start();
    const tavrin::ProcessResult result = tavrin::ProcessRunner::run(request);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!result.succeeded())
        tavrin::bench::fail(QStringLiteral("the scan failed (%1): %2").arg(result.exitCode).arg(result.errorOutput));
    auto snapshot = tavrin::Cloudflare::load(tavrin::Cloudflare::cacheURL(domain));
    if (!snapshot || snapshot->zones.size() != std::size_t(zones))
        tavrin::bench::fail(QStringLiteral("the scan left no snapshot of %1 zones").arg(zones));
    return {seconds, std::move(*snapshot)};
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("cloudflare_scan: brummholt-mcp cloudflare scan of %1 zones against the fake "
                                 "service at %2 ms a request; the peer is the floor for the connections the scan "
                                 "used (requests ÷ peak connections × %2 ms)")
                      .arg(zones)
                      .arg(latencyMs));

    test::FakeCloudflare fake;
    fill(fake);
    const auto [seconds, snapshot] = scan(fake);
    const qsizetype requests = fake.requests().size();
    const int peak = std::max(1, fake.peakConnections());
    const double floor = double(requests) / double(peak) * latencyMs / 1000.0;
    std::printf("requests %lld, peak connections %d, time %.2f s\n", static_cast<long long>(requests), peak, seconds);
    bench::report(QStringLiteral("cloudflare_scan (%1 zones)").arg(zones), seconds, floor,
                  QStringLiteral("requests ÷ peak connections × %1 ms").arg(latencyMs),
                  QStringLiteral("ratio <= 1.20"));

    test::FakeCloudflare throttled;
    fill(throttled);
    int lost = 0;
    for (int n = 0; n < zones; n += throttledEvery, ++lost)
        throttled.fail(QStringLiteral("/zones/") + zoneId(n), 429);
    const auto [slowSeconds, partial] = scan(throttled);
    int named = 0;
    for (int n = 0; n < zones; n += throttledEvery) {
        const auto state = partial.states ? partial.states->find(zoneId(n)) : decltype(partial.states->end()){};
        const bool says429 = partial.states && state != partial.states->end()
            && std::any_of(state->second.problems.begin(), state->second.problems.end(),
                           [](const QString& problem) { return problem.contains(QStringLiteral("429")); });
        named += says429 ? 1 : 0;
    }
    std::printf("with 429 answers for %d zones: %d of them named as a problem, time %.2f s\n", lost, named,
                slowSeconds);
    if (named != lost)
        bench::fail(QStringLiteral("%1 of %2 throttled zones were not named as a problem").arg(lost - named).arg(lost));
    return 0;
}
