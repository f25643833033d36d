// The processor time of the tray application's first minute when its disk map is a day old, on a
// virtual display with a tray: a temporary home of generated projects' records beside a home
// generated as bench/support/LinkedHome.h makes it. A first start measures the map and keeps the
// walk memory; the home then changes as a day changes it, and each later start runs a day on
// (libfaketime moves the program's clock, not the file times), from the same map and memory each
// time: through the memory, against the same start with the memory's file removed, which walks
// every folder as each start did before the memory; and a start whose map is fresh, which walks no
// home, for the floor. Also each stale start's processor time until its map is measured again:
// at idle priority on a busy machine the walks may not be done within the minute. The system
// folders are the machine's. Best (least) of three starts each.

#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/LinkedHome.h"
#include "bench/support/OwnedProcess.h"
#include "bench/support/TrayDesktop.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <tuple>
#include <utility>

using namespace tavrin;

namespace {

const int projectCount = bench::sized(200, 20);
const bench::LinkedHomeSize size{bench::sized(400, 20), bench::sized(50, 10), bench::sized(100, 10),
                                 bench::sized(100, 10)};
const int launches = bench::sized(3, 1);
const qint64 minuteMs = bench::sized(60'000, 5'000);
constexpr qint64 mapTimeoutMs = 600'000;
const QByteArray mapLine = "Disk map: ";
const qint64 restWindowMs = bench::sized(15'000, 1'000);
// The walk memory is written a few seconds after the walks, and a later walk's findings at most a
// minute after the write before: the first start runs on until the file has stood this long
// unchanged.
const qint64 memorySettledMs = bench::sized(61'000, 0);
// Past the map's age limit of a day.
constexpr int dayOnSeconds = 25 * 3600;

QString fakeTimeLibrary()
{
    for (const QString& folder : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString library = QStringLiteral("/usr/lib/%1/faketime/libfaketimeMT.so.1").arg(folder);
        if (QFileInfo::exists(library))
            return library;
    }
    bench::peerMissing(QStringLiteral("libfaketime is missing: run scripts/install-deps"));
}

void copyTree(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    bench::shellOutput(QStringLiteral("cp -a '%1' '%2'").arg(from, to));
}

// Processor time of one start in milliseconds: a minute after launch, and once it has measured
// its map (-1 when it was not asked to).
struct StartCost {
    qint64 firstMinute = std::numeric_limits<qint64>::max();
    qint64 untilMapped = std::numeric_limits<qint64>::max();
    void takeLeast(const StartCost& other)
    {
        firstMinute = std::min(firstMinute, other.firstMinute);
        untilMapped = std::min(untilMapped, other.untilMapped);
    }
};

// Waits until the program's walk memory is written and has stood `memorySettledMs` unchanged.
void waitForWalkMemory(const QElapsedTimer& clock)
{
    const QDir cache(locations::cacheDir());
    QDateTime last;
    QElapsedTimer unchanged;
    for (;;) {
        const QFileInfoList files = cache.entryInfoList({QStringLiteral("folder-listings*.bin")}, QDir::Files);
        const QDateTime written = files.isEmpty() ? QDateTime() : files.front().lastModified();
        if (written.isValid() && written != last) {
            last = written;
            unchanged.start();
        }
        if (last.isValid() && unchanged.elapsed() >= memorySettledMs)
            return;
        if (clock.elapsed() > mapTimeoutMs)
            bench::fail(QStringLiteral("the program wrote no walk memory in %1 s").arg(mapTimeoutMs / 1000));
        QThread::msleep(250);
    }
}

// Starts the program, a day on when `dayOn`, and gives its processor time a minute after launch;
// with `untilMapped` it runs on until it has measured its map, and gives its time then too (at
// idle priority on a busy machine the walks may not be done within the minute); with `keepMemory`
// it then runs on until it rests, so that its walk memory is whole when it ends.
StartCost startOnce(bool dayOn, bool untilMapped, bool keepMemory = false)
{
    QFile::remove(WibbeltLogger::logFilePath());
    bench::OwnedProcess tavrin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X11 platform
    if (dayOn) {
        environment.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        environment.insert(QStringLiteral("FAKETIME"), QStringLiteral("+%1s").arg(dayOnSeconds));
        environment.insert(QStringLiteral("FAKETIME_ONLY_CMDS"), QFileInfo(bench::tavrinProgram()).fileName());
        environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        environment.insert(QStringLiteral("NO_FAKE_STAT"), QStringLiteral("1"));
    }
    tavrin.process().setProcessEnvironment(environment);
    tavrin.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavrin.process().setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    tavrin.start(bench::tavrinProgram(), {});
    const qint64 pid = tavrin.process().processId();
    qint64 used = -1;
    bool mapped = false;
    while (used < 0 || (untilMapped && !mapped)) {
        if (tavrin.process().state() == QProcess::NotRunning)
            bench::fail(QStringLiteral("the program ended early"));
        if (clock.elapsed() > mapTimeoutMs)
            bench::fail(QStringLiteral("the program measured no map in %1 s").arg(mapTimeoutMs / 1000));
        if (used < 0 && clock.elapsed() >= minuteMs)
            used = bench::processorMsOf(pid);
        mapped = mapped || bench::logSays(mapLine);
        QThread::msleep(50);
    }
    const qint64 whenMapped = untilMapped ? bench::processorMsOf(pid) : -1;
    if (keepMemory) {
        // The program is ended once it rests, when its processor time grows by under 1 % of the
        // time, and its walk memory is on disk (below).
        for (qint64 since = clock.elapsed(), sinceUsed = bench::processorMsOf(pid);;) {
            QThread::msleep(250);
            if (clock.elapsed() > mapTimeoutMs)
                bench::fail(QStringLiteral("the program did not come to rest"));
            const qint64 usedNow = bench::processorMsOf(pid);
            if (clock.elapsed() - since >= restWindowMs && (usedNow - sinceUsed) * 100 < clock.elapsed() - since)
                break;
            if ((usedNow - sinceUsed) * 100 >= clock.elapsed() - since)
                std::tie(since, sinceUsed) = std::pair(clock.elapsed(), usedNow);
        }
    }
    if (keepMemory)
        waitForWalkMemory(clock);
    tavrin.end(std::chrono::seconds(60));
    return {used, whenMapped};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString scratch = bench::scratchDir();
    const QString home = scratch + QStringLiteral("/home");
    bench::useHome(home);
    bench::header(QStringLiteral("start_first_minute: the tray application's processor time in the first %1 s of a "
                                 "start whose disk map is a day old, through the walk memory of the start that made "
                                 "the map, against the same start without the memory (every folder walked, as before "
                                 "the memory); a home of %2 files with a store hard-linked into the projects, changed "
                                 "as a day changes it, and %3 projects' records; least of %4 starts each")
                      .arg(minuteMs / 1000)
                      .arg(size.projects * bench::linkedHomeFoldersPerProject * size.filesPerFolder)
                      .arg(projectCount)
                      .arg(launches));
    fakeTimeLibrary();
    bench::writeProjectsHome(home + QStringLiteral("/Projects"), projectCount);
    bench::makeLinkedHome(home, size);
    const bench::TrayDesktop desktop;

    const StartCost missing = startOnce(false, true, true);
    // What the first start left: the map with the program's other files, and the walk memory.
    const QString cache = locations::cacheDir();
    const QString support = locations::supportDir();
    if (QDir(cache).entryList({QStringLiteral("folder-listings*.bin")}, QDir::Files).isEmpty())
        bench::fail(QStringLiteral("the first start left no walk memory in %1").arg(cache));
    const QString keptCache = scratch + QStringLiteral("/cache-after-first-start");
    const QString keptSupport = scratch + QStringLiteral("/support-after-first-start");
    copyTree(cache, keptCache);
    copyTree(support, keptSupport);
    const auto asAfterFirstStart = [&] {
        copyTree(keptCache, cache);
        copyTree(keptSupport, support);
    };
    bench::changeLinkedHome(home, size);

    StartCost withMemory;
    StartCost withoutMemory;
    StartCost freshMap;
    for (int run = 0; run < launches; ++run) {
        // The floor: a start whose map is fresh walks no home.
        asAfterFirstStart();
        freshMap.takeLeast(startOnce(false, false));
        asAfterFirstStart();
        withMemory.takeLeast(startOnce(true, true));
        asAfterFirstStart();
        for (const QString& name : QDir(cache).entryList({QStringLiteral("folder-listings*.bin")}, QDir::Files))
            QFile::remove(cache + u'/' + name);
        withoutMemory.takeLeast(startOnce(true, true));
    }
    std::printf("  the start without a map: %.2f s of processor time in its first minute, %.2f s until mapped; a start "
                "with a fresh map (and the memory): %.2f s in its first minute\n",
                missing.firstMinute / 1000.0, missing.untilMapped / 1000.0, freshMap.firstMinute / 1000.0);
    std::printf("stale-map start's first minute: processor time system %.2f s, peer %.2f s (the same start without "
                "the walk memory), ratio %.2f\n",
                withMemory.firstMinute / 1000.0, withoutMemory.firstMinute / 1000.0,
                double(withMemory.firstMinute) / double(withoutMemory.firstMinute));
    std::printf("stale-map start until its map is measured again: processor time system %.2f s, peer %.2f s, ratio "
                "%.2f\n",
                withMemory.untilMapped / 1000.0, withoutMemory.untilMapped / 1000.0,
                double(withMemory.untilMapped) / double(withoutMemory.untilMapped));
    return 0;
}
