// Start-up of the tray application with 1,000 projects in its watch folder, from launch until
// the tray icon shows and until the store has read every project's record into its cache,
// against jq decoding the same records.

#include "Tavrin/Config/WibbeltConfig.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/SampleRecords.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace tavrin;
namespace SampleRecords = tavrin::bench::SampleRecords;

namespace {

constexpr int projectCount = 1000;

// Every support folder of the program below `home`, so that it reads what this run wrote.
void useHome(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
}

struct StartupTimes {
    double trayIconShown = 1e9; // the launch line follows the icon
    double storeReady = 1e9;
};

// Seconds from launch until the program's log says the tray icon shows and until it says the
// store holds every project.
StartupTimes launchOnce(const QString& program)
{
    const QString log = WibbeltLogger::logFilePath();
    const QByteArray launched = "Tavrin launched";
    const QByteArray ready = "Store ready: " + QByteArray::number(projectCount) + " projects";
    QFile::remove(log);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess tavrin;
    tavrin.setProcessEnvironment(environment);
    tavrin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    StartupTimes times;
    QElapsedTimer clock;
    clock.start();
    tavrin.start(program, {});
    for (;;) {
        QFile file(log);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (times.trayIconShown > 1e8 && text.contains(launched))
            times.trayIconShown = clock.nsecsElapsed() / 1e9;
        if (text.contains(ready)) {
            times.storeReady = clock.nsecsElapsed() / 1e9;
            break;
        }
        if (clock.elapsed() > 60000 || tavrin.state() == QProcess::NotRunning) {
            std::fprintf(stderr, "the program never reported \"%s\"\n", ready.constData());
            std::exit(1);
        }
        QThread::msleep(1);
    }
    tavrin.kill();
    tavrin.waitForFinished();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString home = bench::scratchDir() + QStringLiteral("/home");
    useHome(home);
    const QString root = home + QStringLiteral("/Projects");
    qint64 expected = 0;
    for (int n = 0; n < projectCount; ++n) {
        const QString folder = SampleRecords::folder(root, n);
        QDir().mkpath(folder + QStringLiteral("/.git"));
        SampleRecords::write(folder,
                             {{"wibbelt_version", 1},
                              {"project_path", folder},
                              {"last_scanned", "2025-03-01T14:05:09Z"},
                              {"git", SampleRecords::git(n)},
                              {"roadmap", SampleRecords::roadmap(n)},
                              {"scoring", QJsonObject{{"overall_gem_score", n % 100}, {"impact", 70}}}});
        expected += n % 100;
    }
    // The development build's own defaults domain, where the program reads its configuration.
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".dev"));
    WibbeltConfig config;
    config.watchedFolders.push_back(WatchFolder::create(root));
    if (!config.save()) {
        std::fprintf(stderr, "the configuration could not be saved\n");
        return 1;
    }

    bench::header(QStringLiteral(
        "app_startup: the system starts the tray application (offscreen), finds 1,000 repositories in its "
        "watch folder and decodes each record into its project cache; jq only parses each record and picks "
        "one number out of it."));
    const QString program = QStringLiteral(TAVRIN_BUILD_DIR) + QStringLiteral("/Tavrin/Tavrin");
    StartupTimes best;
    for (int run = 0; run < 5; ++run) {
        const StartupTimes times = launchOnce(program);
        best.trayIconShown = std::min(best.trayIconShown, times.trayIconShown);
        best.storeReady = std::min(best.storeReady, times.storeReady);
    }

    const QString peerCommand =
        QStringLiteral("cd '%1' && jq -n '[inputs.scoring.overall_gem_score] | add' p*/.wibbelt").arg(root);
    const double peer = bench::timeShell(5, peerCommand);
    if (const QByteArray peerSum = bench::shellOutput(peerCommand).trimmed(); peerSum.toLongLong() != expected) {
        std::fprintf(stderr, "jq gem sum %s, expected %lld\n", peerSum.constData(), expected);
        return 1;
    }
    bench::report(QStringLiteral("app_startup (1,000 projects) to the tray icon shown"), best.trayIconShown, peer,
                  QStringLiteral("jq summing the gem scores of the same records"), QStringLiteral("at most 2"));
    bench::report(QStringLiteral("app_startup (1,000 projects) to every record in the store"), best.storeReady, peer,
                  QStringLiteral("jq summing the gem scores of the same records"),
                  QStringLiteral("none; the records are read after the icon shows"));
    return 0;
}
