/*
 * Builds the surroundings a tray benchmark needs and observes the program from outside. useHome()
 * and the TrayDesktop constructor publish their results as environment variables of this process,
 * which children started later inherit, so both must come before the program is started. useHome()
 * also comes before writeProjectsHome(), so that the configuration is saved below the temporary
 * home. The icon is detected by the width of the tray's panel, asked for over an X connection of
 * the benchmark's own.
 */
#include "bench/support/TrayDesktop.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/SampleRecords.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>
#include <memory>

namespace tavrin::bench {

namespace {

// trayer's panel is as wide as its icons ask; an embedded icon makes it at least this wide.
constexpr int iconWidth = 22;

// The first line a helper prints on standard output (an address, a display number).
QByteArray firstLine(OwnedProcess& helper, const QString& what)
{
    QProcess& process = helper.process();
    QElapsedTimer clock;
    clock.start();
    // Waits for a whole line, since an address or number read in part would point later clients to
    // the wrong place. A helper that exits early fails the benchmark at once instead of after 15
    // s.
    while (!process.canReadLine()) {
        if (clock.elapsed() > 15000 || process.state() != QProcess::Running)
            fail(QStringLiteral("%1 did not start").arg(what));
        process.waitForReadyRead(100);
    }
    return process.readLine().trimmed();
}

QString tool(const QString& name)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        fail(QStringLiteral("%1 is missing: run scripts/install-deps").arg(name));
    return path;
}

} // namespace

void useHome(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    // Values left from the caller's desktop would take precedence over the folders derived from
    // HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can use (mode 0700).
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The program's temporary folder lies beside the home, not the machine's: the offer scan walks
    // every folder of it, and the machine's holds whatever other programs leave there, which would
    // put their files into the figures.
    const QString temporary = QFileInfo(home).dir().filePath(QStringLiteral("tmp"));
    QDir().mkpath(temporary);
    qputenv("TMPDIR", QFile::encodeName(temporary));
}

qint64 writeProjectsHome(const QString& root, int count)
{
    // Scores repeat every 100 projects: a count of 250 gives 4950 + 4950 + 1225 = 11125.
    qint64 gemSum = 0;
    for (int n = 0; n < count; ++n) {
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
    // The identifier is set before the save below, because it decides the domain the configuration
    // is written to.
    locations::setBundleIdentifier(locations::releaseBundleIdentifier());
#else
    locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".dev"));
#endif
    WibbeltConfig config;
    config.watchedFolders.push_back(WatchFolder::create(root));
    if (!config.save())
        fail(QStringLiteral("the configuration could not be saved"));
    return gemSum;
}

bool logSays(const QByteArray& line)
{
    // A log that cannot be opened, for example because it does not exist yet, counts as not
    // holding the line. The match is on bytes anywhere in the file, not on whole lines.
    QFile file(WibbeltLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(line);
}

QString tavrinProgram()
{
    return QStringLiteral(TAVRIN_BUILD_DIR) + QStringLiteral("/Tavrin/Tavrin");
}

TrayDesktop::TrayDesktop()
{
    // With -displayfd 1 Xvfb picks a free display number itself and prints it once it is ready; a
    // printed 99 makes DISPLAY ":99".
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
    // xcb_connect returns an object even when it fails, so a null check would not show the
    // failure.
    if (xcb_connection_has_error(m_connection))
        fail(QStringLiteral("cannot connect to the virtual display"));
    m_tray.start(tool(QStringLiteral("trayer")),
                 {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                  QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                  QStringLiteral("24")});
    m_panel = findPanel();
}

TrayDesktop::~TrayDesktop()
{
    // This runs before the members are destroyed, so the display is still up. They then go in
    // reverse order: the tray, the bus, and Xvfb last.
    xcb_disconnect(m_connection);
}

bool TrayDesktop::showsIcon() const
{
    return panelWidth() >= iconWidth;
}

int TrayDesktop::panelWidth() const
{
    // xcb allocates the reply with malloc, hence the free. A null reply, as for a window that is
    // gone, gives width 0 and so no icon.
    const auto reply = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_panel), nullptr), &std::free);
    return reply ? reply->width : 0;
}

xcb_window_t TrayDesktop::findPanel() const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        // The search ends with an error status while no window matches; `|| true` turns that into
        // plain empty output, and the loop tries again.
        const QByteArray found = shellOutput(QStringLiteral("xdotool search --name '^panel$' || true"));
        // Splitting empty output still yields one empty element, so first() is valid. Of several
        // matches the first one printed is taken.
        if (const QList<QByteArray> windows = found.split('\n'); !windows.first().isEmpty())
            return xcb_window_t(windows.first().toULong());
        QThread::msleep(20);
    }
    fail(QStringLiteral("trayer showed no panel"));
}

} // namespace tavrin::bench
