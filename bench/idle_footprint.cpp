// What the programs hold at rest. The tray application with 1,000 projects in its watch folder,
// on a virtual display with a system tray and a temporary home: its resident memory and its
// threads once it has read every record and has come to rest (its processor time grows by less
// than 1 % of a window of wall time, and the start-up's deferred passes are behind it). And
// brummholt-mcp over the same projects: its resident memory after the handshake and one listing
// of them all. Best (least) of three starts each. There is no peer: the figures are held to the
// ones kept in bench/idle_footprint.baseline, and the benchmark fails when one is more than 10 %
// above its kept figure.

#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/OwnedProcess.h"
#include "bench/support/ServerPipe.h"
#include "bench/support/TrayDesktop.h"
#include "common/Json.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace tavrin;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);
const int launches = tavrin::bench::sized(3, 1);
// Deferred start-up passes begin up to 20 s after launch; rest is looked for after this.
const qint64 leastAgeMs = tavrin::bench::sized(45'000, 5'000);
// The window over which the processor time must stay nearly flat: longer than the 30 s after
// which a thread pool's idle threads end, so that the threads of the start-up's work are gone.
const qint64 quietWindowMs = tavrin::bench::sized(35'000, 2'000);
constexpr qint64 launchTimeoutMs = 300'000;
// A figure may grow this much above the kept one.
constexpr double allowedGrowth = 1.10;

struct Footprint {
    qint64 rssKiB = std::numeric_limits<qint64>::max();
    qint64 threads = std::numeric_limits<qint64>::max();
};

// VmRSS and Threads of /proc/PID/status.
Footprint footprintOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("process %1 is gone").arg(pid));
    Footprint figures;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "VmRSS:")
            figures.rssKiB = fields[1].toLongLong();
        else if (fields.size() >= 2 && fields[0] == "Threads:")
            figures.threads = fields[1].toLongLong();
    }
    return figures;
}

// One launch: until every record is in the store, then until the program is at rest; its
// figures then. The program is ended afterwards.
Footprint tavrinAtRest(const QString& program)
{
    const QByteArray ready = "Store ready: " + QByteArray::number(projectCount) + " projects";
    QFile::remove(WibbeltLogger::logFilePath());
    bench::OwnedProcess tavrin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X11 platform
    tavrin.process().setProcessEnvironment(environment);
    tavrin.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavrin.process().setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    tavrin.start(program, {});
    const qint64 pid = tavrin.process().processId();
    const auto alive = [&] {
        if (tavrin.process().state() == QProcess::NotRunning)
            bench::fail(QStringLiteral("the program ended before it came to rest"));
        if (clock.elapsed() > launchTimeoutMs)
            bench::fail(QStringLiteral("the program did not come to rest in %1 s").arg(launchTimeoutMs / 1000));
    };
    while (!bench::logSays(ready)) {
        alive();
        QThread::msleep(20);
    }
    // Samples of (wall, processor) time; at rest when the oldest within the window is far
    // enough back and the processor time since is under 1 % of the wall time since.
    std::vector<std::pair<qint64, qint64>> samples;
    for (;;) {
        alive();
        const qint64 now = clock.elapsed();
        samples.emplace_back(now, bench::processorMsOf(pid));
        while (samples.size() > 1 && samples[1].first <= now - quietWindowMs)
            samples.erase(samples.begin());
        const auto [since, used] = samples.front();
        if (now >= leastAgeMs && now - since >= quietWindowMs && (samples.back().second - used) * 100 < now - since)
            break;
        QThread::msleep(250);
    }
    const Footprint figures = footprintOf(pid);
    std::printf("  launch: at rest %.1f s after launch, %lld KiB resident, %lld threads\n", clock.elapsed() / 1000.0,
                figures.rssKiB, figures.threads);
    tavrin.end();
    return figures;
}

// The server over the same projects, after the handshake and one listing of them all.
qint64 serverAfterListing(const QString& root)
{
    bench::ServerPipe server(bench::brummholtServer(), {"--root", root, "--domain", "org.example.Bench"});
    server.request(bench::initializeRequest(1));
    const QByteArray answer = server.request(json::compact(QJsonObject{
        {"jsonrpc", "2.0"},
        {"id", 2},
        {"method", "tools/call"},
        {"params", QJsonObject{{"name", "list_projects"}, {"arguments", QJsonObject{{"limit", projectCount}}}}}}));
    if (!answer.contains(QStringLiteral("# Portfolio — %1 projects").arg(projectCount).toUtf8()))
        bench::fail(
            QStringLiteral("the server did not list the projects: %1").arg(QString::fromUtf8(answer.left(300))));
    const qint64 rss = footprintOf(server.processId()).rssKiB;
    std::printf("  server: %lld KiB resident\n", rss);
    return rss;
}

// The figures kept in the repository: "name value" lines, "#" starting a comment.
QHash<QString, qint64> keptFigures(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("cannot read %1").arg(path));
    QHash<QString, qint64> kept;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const qsizetype comment = raw.indexOf('#');
        const QByteArray line = (comment < 0 ? raw : raw.left(comment)).simplified();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        bool number = false;
        const qint64 value = fields.value(1).toLongLong(&number);
        if (fields.size() != 2 || !number)
            bench::fail(QStringLiteral("%1: unreadable line \"%2\"").arg(path, QString::fromUtf8(line)));
        kept.insert(QString::fromUtf8(fields[0]), value);
    }
    return kept;
}

// Prints the figure against its kept one; false when it grew past the allowance.
bool withinKept(const QHash<QString, qint64>& kept, const QString& name, qint64 figure, const char* unit)
{
    if (!kept.contains(name))
        bench::fail(QStringLiteral("no kept figure \"%1\" in bench/idle_footprint.baseline").arg(name));
    const qint64 limit = qint64(double(kept[name]) * allowedGrowth);
    const bool within = figure <= limit;
    std::printf("%s: %lld %s (kept %lld, limit %lld)%s\n", qPrintable(name), figure, unit, kept[name], limit,
                within ? "" : " GREW PAST ITS LIMIT");
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString home = bench::scratchDir() + QStringLiteral("/home");
    bench::useHome(home);
    const QString root = home + QStringLiteral("/Projects");
    bench::writeProjectsHome(root, projectCount);
    bench::header(QStringLiteral("idle_footprint: the tray application at rest with %1 projects on a virtual display "
                                 "with a tray (resident memory, threads), and brummholt-mcp after its handshake and "
                                 "one listing of the same projects (resident memory); least of %2 starts each; no "
                                 "peer: held to the figures in bench/idle_footprint.baseline, at most 10 % above")
                      .arg(projectCount)
                      .arg(launches));

    Footprint tavrin;
    {
        const bench::TrayDesktop desktop;
        for (int run = 0; run < launches; ++run) {
            const Footprint figures = tavrinAtRest(bench::tavrinProgram());
            tavrin.rssKiB = std::min(tavrin.rssKiB, figures.rssKiB);
            tavrin.threads = std::min(tavrin.threads, figures.threads);
        }
    }
    qint64 server = std::numeric_limits<qint64>::max();
    for (int run = 0; run < launches; ++run)
        server = std::min(server, serverAfterListing(root));

    if (bench::quickMode()) {
        std::printf("tavrin_rss_kib %lld, tavrin_threads %lld, mcp_rss_kib %lld (quick mode: not held to the kept "
                    "figures)\n",
                    tavrin.rssKiB, tavrin.threads, server);
        return 0;
    }
    const QHash<QString, qint64> kept = keptFigures(QStringLiteral(TAVRIN_SOURCE_DIR "/bench/idle_footprint.baseline"));
    bool within = withinKept(kept, QStringLiteral("tavrin_rss_kib"), tavrin.rssKiB, "KiB");
    within = withinKept(kept, QStringLiteral("tavrin_threads"), tavrin.threads, "threads") && within;
    within = withinKept(kept, QStringLiteral("mcp_rss_kib"), server, "KiB") && within;
    return within ? 0 : 1;
}
