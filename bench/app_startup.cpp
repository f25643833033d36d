// Start-up of the tray application with 1,000 projects in its watch folder, on a virtual X
// display with a real system tray (Xvfb and trayer, as the tray tests use them): from launch
// until its icon is embedded in the tray, and until the store has read every project's record
// into its cache; the records against jq decoding the same records (the icon has no peer). The display, the tray, a
// private session bus and every started program are ended on every path.

#include "Tavrin/Config/WibbeltConfig.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/OwnedProcess.h"
#include "bench/support/SampleRecords.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tavrin;
namespace SampleRecords = tavrin::bench::SampleRecords;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);
const int launches = tavrin::bench::sized(5, 1);
// trayer's panel is as wide as its icons ask; an embedded icon makes it at least this wide.
constexpr int iconWidth = 22;
constexpr qint64 launchTimeoutMs = 60000;

// Every support folder of the program below `home`, so that it reads what this run wrote.
void useHome(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}

// The first line a helper prints on standard output (an address, a display number).
QByteArray firstLine(bench::OwnedProcess& helper, const QString& what)
{
    QProcess& process = helper.process();
    QElapsedTimer clock;
    clock.start();
    while (!process.canReadLine()) {
        if (clock.elapsed() > 15000 || process.state() != QProcess::Running)
            bench::fail(QStringLiteral("%1 did not start").arg(what));
        process.waitForReadyRead(100);
    }
    return process.readLine().trimmed();
}

QString tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        bench::fail(QStringLiteral("%1 is missing: run scripts/install-deps").arg(name));
    return path;
}

// The virtual display with its tray, and the session bus the program finds there.
class TrayDesktop final {
public:
    TrayDesktop()
    {
        m_xvfb.start(tool(QStringLiteral("Xvfb")),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                      QStringLiteral("-noreset")});
        qputenv("DISPLAY", ":" + firstLine(m_xvfb, QStringLiteral("Xvfb")));
        // A bus of its own: the icon must not go to a tray of the desktop the benchmark runs in.
        m_bus.start(tool(QStringLiteral("dbus-daemon")),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                     QStringLiteral("--print-address=1")});
        qputenv("DBUS_SESSION_BUS_ADDRESS", firstLine(m_bus, QStringLiteral("dbus-daemon")));
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            bench::fail(QStringLiteral("cannot connect to the virtual display"));
        m_tray.start(tool(QStringLiteral("trayer")),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                      QStringLiteral("--height"), QStringLiteral("24")});
        m_panel = findPanel();
    }
    ~TrayDesktop() { xcb_disconnect(m_connection); }
    TrayDesktop(const TrayDesktop&) = delete;
    TrayDesktop& operator=(const TrayDesktop&) = delete;

    // Whether an icon is embedded: the panel has grown to take it in.
    bool showsIcon() const { return panelWidth() >= iconWidth; }

private:
    int panelWidth() const
    {
        const auto reply = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_panel), nullptr), &std::free);
        return reply ? reply->width : 0;
    }

    // trayer's top-level window, named "panel".
    xcb_window_t findPanel() const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            const QByteArray found = bench::shellOutput(QStringLiteral("xdotool search --name '^panel$' || true"));
            if (const QList<QByteArray> windows = found.split('\n'); !windows.first().isEmpty())
                return xcb_window_t(windows.first().toULong());
            QThread::msleep(20);
        }
        bench::fail(QStringLiteral("trayer showed no panel"));
    }

    bench::OwnedProcess m_xvfb;
    bench::OwnedProcess m_bus;
    bench::OwnedProcess m_tray;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_panel = 0;
};

struct StartupTimes {
    double trayIconShown = 1e9;
    double storeReady = 1e9;
};

bool logSays(const QByteArray& line)
{
    QFile file(WibbeltLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

// Seconds from launch until the icon is in the tray and until the log says the store holds
// every project. The program is ended afterwards, and the icon gone, before the next launch.
StartupTimes launchOnce(const QString& program, const TrayDesktop& desktop)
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
        if (times.storeReady > 1e8 && logSays(ready))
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

// The watch folder and its records, and the configuration in the defaults domain of the
// program of this build (the release build reads the release domain, as the program does).
qint64 prepareProjects(const QString& root)
{
    qint64 gemSum = 0;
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
        gemSum += n % 100;
    }
#ifdef TAVRIN_RELEASE_BUILD
    locations::setBundleIdentifier(locations::releaseBundleIdentifier());
#else
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".dev"));
#endif
    WibbeltConfig config;
    config.watchedFolders.push_back(WatchFolder::create(root));
    if (!config.save())
        bench::fail(QStringLiteral("the configuration could not be saved"));
    return gemSum;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString home = bench::scratchDir() + QStringLiteral("/home");
    useHome(home);
    const QString root = home + QStringLiteral("/Projects");
    const qint64 expected = prepareProjects(root);

    bench::header(
        QStringLiteral(
            "app_startup: the system starts the tray application on a virtual display with a system tray (Xvfb, "
            "trayer), shows its icon in the tray, finds 1,000 repositories in its watch folder and decodes each record "
            "into its project cache; jq only parses each record and picks one number out of it. Best of %1 each")
            .arg(launches));
    const QString program = QStringLiteral(TAVRIN_BUILD_DIR) + QStringLiteral("/Tavrin/Tavrin");
    const TrayDesktop desktop;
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
    std::printf("app_startup (1,000 projects) to the icon in the tray: %.4f s (no peer; aim: under 1 s)\n",
                best.trayIconShown);
    bench::report(QStringLiteral("app_startup (1,000 projects) to every record in the store"), best.storeReady, peer,
                  QStringLiteral("jq started, summing the gem scores of the same records"),
                  QStringLiteral("none; the records are read after the icon shows"));
    return 0;
}
