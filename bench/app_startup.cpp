// Start-up of the tray application with 1,000 projects in its watch folder, on a virtual X
// display with a real system tray (Xvfb and trayer, as the tray tests use them): from launch
// until its icon is embedded in the tray, and until the store has read every project's record
// into its cache; the records against jq decoding the same records (the icon has no peer). The display, the tray, a
// private session bus and every started program are ended on every path.

#include "bench/support/BenchSupport.h"
#include "bench/support/OwnedProcess.h"
#include "bench/support/TrayDesktop.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tavrin;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);
const int launches = tavrin::bench::sized(5, 1);
constexpr qint64 launchTimeoutMs = 60000;

struct StartupTimes {
    double trayIconShown = 1e9;
    double storeReady = 1e9;
};

// Seconds from launch until the icon is in the tray and until the log says the store holds
// every project. The program is ended afterwards, and the icon gone, before the next launch.
StartupTimes launchOnce(const QString& program, const bench::TrayDesktop& desktop)
{
    const QByteArray ready = "Store ready: " + QByteArray::number(projectCount) + " projects";
    QFile::remove(WibbeltLogger::logFilePath());
    bench::OwnedProcess tavrin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X11 platform
    tavrin.process().setProcessEnvironment(environment);
    tavrin.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavrin.process().setStandardOutputFile(QProcess::nullDevice());
    StartupTimes times;
    QElapsedTimer clock;
    clock.start();
    tavrin.start(program, {});
    while (times.trayIconShown > 1e8 || times.storeReady > 1e8) {
        if (times.trayIconShown > 1e8 && desktop.showsIcon())
            times.trayIconShown = clock.nsecsElapsed() / 1e9;
        if (times.storeReady > 1e8 && bench::logSays(ready))
            times.storeReady = clock.nsecsElapsed() / 1e9;
        if (clock.elapsed() > launchTimeoutMs || tavrin.process().state() == QProcess::NotRunning)
            bench::fail(times.trayIconShown > 1e8
                            ? QStringLiteral("the program's icon never showed in the tray")
                            : QStringLiteral("the program never reported \"%1\"").arg(QString::fromUtf8(ready)));
        QThread::msleep(1);
    }
    tavrin.end();
    QElapsedTimer gone;
    gone.start();
    while (desktop.showsIcon()) {
        if (gone.elapsed() > 10000)
            bench::fail(QStringLiteral("the icon stayed in the tray after the program ended"));
        QThread::msleep(5);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString home = bench::scratchDir() + QStringLiteral("/home");
    bench::useHome(home);
    const QString root = home + QStringLiteral("/Projects");
    const qint64 expected = bench::writeProjectsHome(root, projectCount);

    bench::header(
        QStringLiteral(
            "app_startup: the system starts the tray application on a virtual display with a system tray (Xvfb, "
            "trayer), shows its icon in the tray, finds 1,000 repositories in its watch folder and decodes each record "
            "into its project cache; jq only parses each record and picks one number out of it. Best of %1 each")
            .arg(launches));
    const QString program = bench::tavrinProgram();
    const bench::TrayDesktop desktop;
    StartupTimes best;
    for (int run = 0; run < launches; ++run) {
        const StartupTimes times = launchOnce(program, desktop);
        best.trayIconShown = std::min(best.trayIconShown, times.trayIconShown);
        best.storeReady = std::min(best.storeReady, times.storeReady);
    }

    const QString peerCommand =
        QStringLiteral("cd '%1' && jq -n '[inputs.scoring.overall_gem_score] | add' p*/.wibbelt").arg(root);
    QByteArray peerSum;
    const double peer = bench::timeShell(launches, peerCommand, &peerSum);
    if (peerSum.trimmed().toLongLong() != expected)
        bench::fail(
            QStringLiteral("jq gem sum %1, expected %2").arg(QString::fromUtf8(peerSum.trimmed())).arg(expected));
    // Only reading the records is work jq does too (its start counted, as the program's is); the
    // icon in the tray has no peer, so it gets no ratio.
    std::printf("app_startup (1,000 projects) to the icon in the tray: %.4f s (no peer; for reference: under 1 s)\n",
                best.trayIconShown);
    bench::report(QStringLiteral("app_startup (1,000 projects) to every record in the store"), best.storeReady, peer,
                  QStringLiteral("jq started, summing the gem scores of the same records"),
                  bench::Aim::reference(QStringLiteral("none; the records are read after the icon shows")));
    return 0;
}
