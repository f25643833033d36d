// The disk map of a generated home folder of 1,000,000 files (or the count given), through the
// store, against GNU du on the same tree alone and against gdu, and the home walk alone against
// gdu and against itself on one thread; also the longest stall of the
// GUI thread while the store measures. The system's side also walks the system folders (/usr,
// /opt, /var, /snap, /srv, two levels deep) at the same time as the home and attributes the
// sizes; the second du figure runs its two du side by side as well. Every side runs once in each
// round, the order turned round every round, and every peer's home total is compared with the
// map's.

#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/Disk/DiskMapMeasure.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/CpuClock.h"
#include "bench/support/StallMeter.h"
#include "common/SpaceWalker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

const int defaultFiles = tavrin::bench::sized(1'000'000, 50'000);
const int rounds = tavrin::bench::sized(2, 1);
constexpr int filesPerFolder = 1000;
constexpr int foldersPerProject = 10;

// Projects of ten folders of a thousand small files each, in ~/Code, and a cache beside them.
void makeHome(const QString& home, int files)
{
    const QByteArray block(512, 'x');
    for (int made = 0, project = 0; made < files; ++project) {
        for (int folder = 0; folder < foldersPerProject && made < files; ++folder) {
            const QString path = QStringLiteral("%1/%2/p%3/d%4")
                                     .arg(home, project % 5 == 0 ? QStringLiteral(".cache") : QStringLiteral("Code"))
                                     .arg(project)
                                     .arg(folder);
            QDir().mkpath(path);
            for (int file = 0; file < filesPerFolder && made < files; ++file, ++made) {
                const QByteArray name = QFile::encodeName(path + QStringLiteral("/f%1").arg(file));
                const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd < 0)
                    tavrin::bench::fail(QStringLiteral("cannot create %1").arg(QString::fromUtf8(name)));
                if (::write(fd, block.constData(), size_t(block.size())) < 0)
                    tavrin::bench::fail(QStringLiteral("cannot write %1").arg(QString::fromUtf8(name)));
                ::close(fd);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    // The measured home holds the tree alone: the store's own files (its settings and the map it
    // saves, on a writer thread that may land between one side's count and the next) go to the
    // XDG folders and the temporary folder beside it, so that every side counts the same bytes.
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    QDir().mkpath(root + QStringLiteral("/home"));
    // The offer scan that ends the measurement looks at the scratch folder's temporary folder,
    // not the machine's.
    QDir().mkpath(root + QStringLiteral("/tmp"));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1000, std::atoi(argv[1])) : defaultFiles;
    const QString home = QDir::homePath();
    bench::header(
        QStringLiteral("disk_map: the store measures a home of %1 files in projects and a cache (its own walk "
                       "of the home 3 levels deep and of the system folders 2 deep, attribution) against du of the "
                       "home alone, du of both side by side, and gdu of the home; every side once a round, the order "
                       "turned round each round, all on the wall clock, home totals compared; the walk alone against "
                       "gdu and one thread")
            .arg(files));
    makeHome(home, files);
    // Both sides read the tree from the same warm cache.
    bench::shellOutput(QStringLiteral("du -x -k -s '%1' >/dev/null").arg(home));

    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.changeConfig(
        [&](WibbeltConfig& config) { config.watchedFolders = {WatchFolder::create(home + QStringLiteral("/Code"))}; });
    DiskStore& disk = store.attachOnce<DiskStore>(store.attachOnce<DevSpaceStore>());
    // Each round runs every side once, the order turned round every round, so that the machine's
    // load falls on all alike.
    // The map is measured, attributed and saved when the measurement turns to the offers; the
    // offer scan that follows is timed on its own.
    double system = std::numeric_limits<double>::max();
    double withOffers = std::numeric_limits<double>::max();
    double duHome = std::numeric_limits<double>::max();
    double duBoth = std::numeric_limits<double>::max();
    double gdu = std::numeric_limits<double>::max();
    double systemCpu = std::numeric_limits<double>::max();
    double duHomeCpu = std::numeric_limits<double>::max();
    qint64 longestStall = 0;
    qint64 longestWork = 0;
    QByteArray duOut;
    QByteArray duBothOut;
    QByteArray gduOut;
    const auto measureMap = [&] {
        bench::StallMeter stalls;
        stalls.start();
        QElapsedTimer clock;
        std::optional<qint64> mapped;
        std::optional<double> mappedCpu;
        const QMetaObject::Connection watch = QObject::connect(&disk, &DiskStore::mapChanged, [&] {
            if (!mapped && disk.diskMapStep() == QStringLiteral("Offers")) {
                mapped = clock.nsecsElapsed();
                mappedCpu = bench::cpuSeconds();
            }
        });
        const double cpuBefore = bench::cpuSeconds();
        clock.start();
        disk.measureDiskMap();
        while (disk.diskMapMeasuring())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 total = clock.nsecsElapsed();
        QObject::disconnect(watch);
        system = std::min(system, double(mapped.value_or(total)) / 1e9);
        withOffers = std::min(withOffers, double(total) / 1e9);
        longestStall = std::max(longestStall, stalls.stop());
        longestWork = std::max(longestWork, stalls.longestWork());
        systemCpu = std::min(systemCpu, mappedCpu.value_or(bench::cpuSeconds()) - cpuBefore);
    };
    const auto measureDuHome = [&] {
        const double duBefore = bench::cpuSeconds();
        duHome = std::min(duHome, bench::timeShell(1, QStringLiteral("du -0 -x -k -d 3 '%1'").arg(home), &duOut));
        duHomeCpu = std::min(duHomeCpu, bench::cpuSeconds() - duBefore);
    };
    // The two du at once, as the map walks the home and the system folders at once.
    const auto measureDuBoth = [&] {
        duBoth = std::min(duBoth,
                          bench::timeShell(1,
                                           QStringLiteral("du -0 -x -k -d 2 /usr /opt /var /snap /srv "
                                                          ">/dev/null 2>&1 & du -0 -x -k -d 3 '%1'; "
                                                          "status=$?; wait; exit $status")
                                               .arg(home),
                                           &duBothOut));
    };
    const auto measureGdu = [&] {
        gdu = std::min(gdu,
                       bench::timeShell(1,
                                        QStringLiteral("gdu --non-interactive --no-progress --summarize --no-cross "
                                                       "--no-prefix '%1'")
                                            .arg(home),
                                        &gduOut));
    };
    const std::vector<std::function<void()>> sides{measureMap, measureDuHome, measureDuBoth, measureGdu};
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < sides.size(); ++i)
            sides[round % 2 == 0 ? i : sides.size() - 1 - i]();
    }
    if (!disk.diskMap() || disk.diskMap()->bytes(DiskArea::projekte) < qint64(files) / 2 * 512)
        bench::fail(QStringLiteral("the map holds too little of the projects"));

    const qint64 duTotal = DiskUsage::parseDu(QString::fromUtf8(duOut)).value(home);
    qint64 mapHome = 0;
    for (const DiskArea area : diskArea::all)
        if (area != DiskArea::unsichtbar && area != DiskArea::system)
            for (const DiskMapEntry& entry : disk.diskMap()->entries(area))
                if (entry.path.startsWith(home + u'/'))
                    mapHome += entry.bytes;
    if (mapHome > duTotal || mapHome < duTotal * 9 / 10)
        bench::fail(QStringLiteral("the map's home rows hold %1 bytes, du counts %2").arg(mapHome).arg(duTotal));
    if (const qint64 both = DiskUsage::parseDu(QString::fromUtf8(duBothOut)).value(home); both != duTotal)
        bench::fail(QStringLiteral("du beside the system folders counts %1 bytes of the home, alone %2")
                        .arg(both)
                        .arg(duTotal));
    // gdu prints the home's total in bytes, then the folder.
    const qint64 gduTotal = QString::fromUtf8(gduOut).simplified().section(u' ', 0, 0).toLongLong();
    if (gduTotal > duTotal * 11 / 10 || gduTotal < duTotal * 9 / 10)
        bench::fail(QStringLiteral("gdu counts %1 bytes of the home, du %2").arg(gduTotal).arg(duTotal));

    // The walk alone on the same tree as gdu, best of three each, alternating; and the same walk on
    // one thread, the floor a walk without parallelism cannot go below.
    double homeWalk = std::numeric_limits<double>::max();
    double oneThread = std::numeric_limits<double>::max();
    double gduBest = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        if (DiskMap::walk({home}, 3, 1800).value(home) != duTotal)
            bench::fail(QStringLiteral("the home walk disagrees with du"));
        homeWalk = std::min(homeWalk, double(clock.nsecsElapsed()) / 1e9);
        clock.start();
        SpaceWalker::Options single{3};
        single.width = 1;
        if (SpaceWalker::walk({QFile::encodeName(home).toStdString()}, single).folders.empty())
            bench::fail(QStringLiteral("the one-thread walk found nothing"));
        oneThread = std::min(oneThread, double(clock.nsecsElapsed()) / 1e9);
        gduBest = std::min(gduBest,
                           bench::timeShell(1,
                                            QStringLiteral("gdu --non-interactive --no-progress '%1' "
                                                           ">/dev/null")
                                                .arg(home)));
    }
    bench::report(QStringLiteral("the home walk against gdu of the home"), homeWalk, gduBest,
                  QStringLiteral("gdu --non-interactive --no-progress HOME"), bench::Aim::ratioAtMost(0.80));
    bench::report(QStringLiteral("the home walk against the one-thread walk (getdents64 + statx)"), homeWalk, oneThread,
                  QStringLiteral("the same walk on one thread"),
                  bench::Aim::reference(QStringLiteral("printed: the floor")));
    std::printf("per file: home walk %.2f us, one-thread floor %.2f us, gdu %.2f us\n", homeWalk * 1e6 / files,
                oneThread * 1e6 / files, gduBest * 1e6 / files);
    bench::report(QStringLiteral("disk_map against du of the home alone"), system, duHome,
                  QStringLiteral("du -x -k -d 3 HOME"), bench::Aim::ratioAtMost(1.10));
    bench::report(QStringLiteral("disk_map against du of the home and the system folders"), system, duBoth,
                  QStringLiteral("du -d 3 HOME beside du -d 2 /usr /opt /var /snap /srv"),
                  bench::Aim::ratioAtMost(1.10));
    bench::report(QStringLiteral("disk_map against gdu of the home"), system, gdu,
                  QStringLiteral("gdu --non-interactive --summarize --no-cross HOME"),
                  bench::Aim::reference(QStringLiteral("printed for comparison")));
    bench::reportCpu(QStringLiteral("disk_map against du of the home alone"), systemCpu, duHomeCpu);
    std::printf("with the offer scan that ends the measurement: %.4f s\n", withOffers);
    // On a busy machine the stall also holds the time the thread waited for a processor.
    std::printf(
        "longest GUI-thread stall during the measurement: %lld ms (for reference: under 50 ms), longest stretch of "
        "GUI-thread processor time %lld ms\n",
        longestStall, longestWork);
    return 0;
}
