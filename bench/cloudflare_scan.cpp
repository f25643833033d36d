// A scan of an account of 50 zones through the real brummholt-mcp against the fake Cloudflare
// service answering every request after 100 ms. The peer sends the very requests the scan sent
// (the same methods, paths and bodies) to a second fake account of the same zones with curl,
// `xargs -P` as many at once as the scan held connections at its peak, on the same wall clock;
// every one must be answered. A second scan with 429 answers for some zones checks that every
// zone lost that way is named as a problem.

#include "bench/support/BenchSupport.h"
#include "common/ProcessRunner.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "tests/support/FakeCloudflare.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>

#include <cstdio>

namespace {

const int zones = tavrin::bench::sized(50, 14);
const int latencyMs = tavrin::bench::sized(100, 20);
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

// The scan's requests sent again to `fake` by curl, `width` at once; the seconds it took.
double replay(const QList<tavrin::test::StubRequest>& requests, const tavrin::test::FakeCloudflare& fake, int width,
              const QString& folder)
{
    QDir().mkpath(folder);
    QUrl origin(fake.base());
    origin.setPath(QString());
    QByteArray list;
    for (qsizetype n = 0; n < requests.size(); ++n) {
        const QString body = QStringLiteral("%1/%2.body").arg(folder).arg(n);
        QFile file(body);
        if (!file.open(QIODevice::WriteOnly) || file.write(requests[n].body) != requests[n].body.size())
            tavrin::bench::fail(QStringLiteral("cannot write %1").arg(body));
        list += requests[n].method + ' ' + origin.toString().toUtf8() + requests[n].path + ' ' + body.toUtf8() + '\n';
    }
    QFile listing(folder + QStringLiteral("/requests"));
    if (!listing.open(QIODevice::WriteOnly) || listing.write(list) != list.size())
        tavrin::bench::fail(QStringLiteral("cannot write the request list"));
    listing.close();
    // One request: its method, address and body file; a body only where the scan sent one.
    const QString send = QStringLiteral(
                             "m=$0 u=$1 b=$2; set -- -sS -o /dev/null -X \"$m\" -H 'Authorization: Bearer %1'; "
                             "if [ -s \"$b\" ]; then exec curl \"$@\" -H 'Content-Type: application/json' "
                             "--data-binary @\"$b\" \"$u\"; else exec curl \"$@\" \"$u\"; fi")
                             .arg(fake.token());
    QElapsedTimer clock;
    clock.start();
    tavrin::bench::shellOutput(QStringLiteral("xargs -P %1 -n 3 sh -c '%2' < '%3/requests'")
                                   .arg(width)
                                   .arg(QString(send).replace(QStringLiteral("'"), QStringLiteral("'\\''")), folder));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (fake.requests().size() != requests.size())
        tavrin::bench::fail(
            QStringLiteral("the peer's fake saw %1 of %2 requests").arg(fake.requests().size()).arg(requests.size()));
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString scratch = bench::scratchDir();
    bench::isolateHome(scratch);
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("cloudflare_scan: brummholt-mcp cloudflare scan of %1 zones against the fake "
                                 "service at %2 ms a request; the peer sends the same requests with curl, xargs -P as "
                                 "wide as the scan's peak connections, to a fake of the same zones, on the same wall "
                                 "clock")
                      .arg(zones)
                      .arg(latencyMs));

    test::FakeCloudflare fake;
    fill(fake);
    const auto [seconds, snapshot] = scan(fake);
    const QList<test::StubRequest> sent = fake.requests();
    const int peak = std::max(1, fake.peakConnections());
    test::FakeCloudflare again;
    fill(again);
    const double peer = replay(sent, again, peak, scratch + QStringLiteral("/replay"));
    std::printf("requests %lld, peak connections %d, time %.2f s, the same requests by curl %.2f s\n",
                static_cast<long long>(sent.size()), peak, seconds, peer);
    bench::report(QStringLiteral("cloudflare_scan (%1 zones)").arg(zones), seconds, peer,
                  QStringLiteral("the same requests by curl, xargs -P %1").arg(peak), bench::Aim::ratioAtMost(1.20));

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
