/*
 * Prepares a HOME for the program, starts it as a child process and drives it over its bridge and,
 * on a display, with xdotool. The constructor makes folders, fake tools, repositories and
 * configuration; start() builds the environment and waits for the launch. snapshot(), navigate(),
 * action() and topology() go through request(), and the waiting methods poll those answers. Clicks
 * and the quit key take their coordinates from topology nodes. stop() tries the key first, then
 * SIGTERM, then a kill, and the destructor calls it too.
 */
#include "tests/support/RunningApp.h"

#include "HarniskRunApp/KitFiles.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HelperServer.h"
#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrin::test {

namespace {

const QString launchedLine = QStringLiteral("INFO tavrin.app: Tavrin launched");

QString bundleOf(const QString& program)
{
    return locations::releaseBundleIdentifier()
        + (program == QStringLiteral("Tavrin-rovivotest") ? QStringLiteral(".rovivotest") : QStringLiteral(".dev"));
}

// HOME and the XDG folders as a process on `home` has them.
QMap<QString, QString> homeVariables(const QString& home)
{
    return {{QStringLiteral("HOME"), home},
            {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")},
            {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")},
            {QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state")},
            {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache")},
            {QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime")}};
}

// While it lives, this process's HOME and XDG folders are those of another HOME, so that the
// configuration the program reads is written (and read back) where that program looks.
class HomeInUse final {
public:
    explicit HomeInUse(const QString& home)
    {
        // For the test's own HOME nothing is changed and m_saved stays empty, so the destructor
        // then has nothing to put back.
        if (home == homeDir())
            return;
        const QMap<QString, QString> variables = homeVariables(home);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
            m_saved.insert(it.key(), qgetenv(it.key().toLatin1().constData()));
            qputenv(it.key().toLatin1().constData(), it.value().toUtf8());
        }
    }
    ~HomeInUse()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            qputenv(it.key().toLatin1().constData(), it.value());
    }
    HomeInUse(const HomeInUse&) = delete;
    HomeInUse& operator=(const HomeInUse&) = delete;

private:
    QMap<QString, QByteArray> m_saved;
};

} // namespace

// The delegated constructor does the whole preparation while m_display is still null; only later
// calls such as start() and click() read it.
RunningApp::RunningApp(const XvfbDisplay& display, Options options) : RunningApp(std::move(options))
{
    m_display = &display;
}

RunningApp::RunningApp(Options options) : m_display(nullptr), m_options(std::move(options))
{
    if (!m_options.home.isEmpty()) {
        const QMap<QString, QString> variables = homeVariables(m_options.home);
        for (const QString& folder : variables)
            QDir().mkpath(folder);
        // The XDG rules want the runtime folder open to its owner alone (0700).
        QFile::setPermissions(variables.value(QStringLiteral("XDG_RUNTIME_DIR")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QDir().mkpath(watchFolder());
    QDir().mkpath(claudeScript());
    QDir().mkpath(ghScript());
    linkFakeTools();
    writePortfolio();
}

RunningApp::~RunningApp()
{
    stop();
}

QString RunningApp::home() const
{
    return m_options.home.isEmpty() ? homeDir() : m_options.home;
}

QString RunningApp::watchFolder() const
{
    return home() + QStringLiteral("/Portfolio");
}

QString RunningApp::projectPath(const QString& name) const
{
    return watchFolder() + u'/' + name;
}

QString RunningApp::claudeScript() const
{
    return home() + QStringLiteral("/fake-claude");
}

QString RunningApp::ghScript() const
{
    return home() + QStringLiteral("/fake-gh");
}

// The temporary folder belongs to this object, so two instances on one HOME still have separate
// sockets, and it goes away with the object.
QString RunningApp::socketPath() const
{
    return m_socketFolder.path() + QStringLiteral("/bridge.sock");
}

// The tool folder holds every fake of tests/fixtures/bin and git's stand-in; the fake Claude Code
// prints the deep-analysis fixture unless a test scripts it otherwise.
void RunningApp::linkFakeTools()
{
    const QString tools = home() + QStringLiteral("/fake-tools");
    QDir().mkpath(tools);
    const QDir fixtures(fixturePath(QStringLiteral("bin")));
    for (const QString& name : fixtures.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A fake is a file named like its folder, as foo/foo, and is linked as fake-tools/foo, so
        // one path entry finds them all. Folders without such a file are passed over, and a name
        // already there is kept, as on a restart.
        const QString tool = fixtures.filePath(name + u'/' + name);
        if (QFile::exists(tool) && !QFile::exists(tools + u'/' + name))
            QFile::link(tool, tools + u'/' + name);
    }
    // The program's git is the launcher's stand-in, found first through the tool path and PATH alike.
    if (!QFile::exists(tools + QStringLiteral("/git")))
        QFile::link(launcherGit::git(), tools + QStringLiteral("/git"));
    const QString script = claudeScript() + QStringLiteral("/default.jsonl");
    if (!QFile::exists(script))
        writeFile(script, readFile(fixturePath(QStringLiteral("claude/deep-analysis.jsonl"))));
}

// Also meets a HOME that an earlier object used: its repositories and saved watch folder are kept,
// while the values in Options::defaults are written each time.
void RunningApp::writePortfolio()
{
    for (const QString& name : m_options.repositories) {
        if (!QFile::exists(projectPath(name) + QStringLiteral("/.git")))
            GitRepo(projectPath(name))
                .commit(QStringLiteral("README.md"), "# " + name.toUtf8() + "\n", u"Start "_qs + name);
    }
    // Saved in the program's own defaults domain, where it reads its configuration.
    const HomeInUse inUse(home());
    // HOME and bundle identifier together decide which files Defaults and WibbeltConfig use, so
    // both are set before the first of them is touched.
    locations::setBundleIdentifier(bundleOf(m_options.program));
    Defaults defaults = Defaults::standard();
    for (auto it = m_options.defaults.constBegin(); it != m_options.defaults.constEnd(); ++it)
        if (!defaults.setValue(it.key(), it.value()))
            m_error = QStringLiteral("the defaults could not be saved");
    // A configuration the program saved since (a restart's) is left as it is.
    WibbeltConfig config = WibbeltConfig::load();
    const bool named = !config.watchedFolders.empty();
    // Watch::none rewrites only when a folder is saved, the other two only when none is. With
    // Watch::enabled the first object saves one folder; a second object on the same HOME finds it
    // and leaves the configuration alone. configure runs only inside this branch, so not for
    // Watch::none when no folder was saved.
    if (m_options.watch == Watch::none ? named : !named) {
        config.watchedFolders.clear();
        if (m_options.watch != Watch::none) {
            WatchFolder folder = WatchFolder::create(watchFolder());
            folder.enabled = m_options.watch == Watch::enabled;
            config.watchedFolders.push_back(folder);
        }
        if (m_options.configure)
            m_options.configure(config);
        if (!config.save())
            m_error = QStringLiteral("the configuration could not be saved");
    }
    // Taken back here, so that look-ups the test makes for itself later do not land in the
    // program's domain.
    locations::setBundleIdentifier(std::nullopt);
}

WibbeltConfig RunningApp::savedConfig() const
{
    const HomeInUse inUse(home());
    locations::setBundleIdentifier(bundleOf(m_options.program));
    WibbeltConfig config = WibbeltConfig::load();
    locations::setBundleIdentifier(std::nullopt);
    return config;
}

QString RunningApp::supportFile(const QString& stem, const QString& extension) const
{
    const HomeInUse inUse(home());
    locations::setBundleIdentifier(bundleOf(m_options.program));
    // Worked out into a local before the identifier is taken back, since the path depends on it.
    const QString path = locations::supportFile(stem, extension);
    locations::setBundleIdentifier(std::nullopt);
    return path;
}

QString RunningApp::defaultsFile() const
{
    const HomeInUse inUse(home());
    locations::setBundleIdentifier(bundleOf(m_options.program));
    const QString path = Defaults::standard().filePath();
    locations::setBundleIdentifier(std::nullopt);
    return path;
}

// Waits in stages: the process itself, then the bridge socket, then app.started in the snapshot;
// without automation the log line takes the place of the last two. A program that dies on the way
// ends these later waits early instead of using up the time.
bool RunningApp::start(int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (m_display) {
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the real X11 platform on the virtual display
        environment.insert(QStringLiteral("DISPLAY"), m_display->display());
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    if (m_options.automation) {
        environment.insert(QStringLiteral("WIBBELT_BRIDGE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("WIBBELT_BRIDGE_SOCKET"), socketPath());
    } else {
        environment.remove(QStringLiteral("WIBBELT_BRIDGE"));
    }
    if (!m_options.home.isEmpty()) {
        const QMap<QString, QString> variables = homeVariables(m_options.home);
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            environment.insert(it.key(), it.value());
    }
    const QString tools = home() + QStringLiteral("/fake-tools");
    environment.insert(QStringLiteral("TAVRIN_TOOL_PATH"), tools + QStringLiteral(":/usr/bin:/bin"));
    environment.insert(QStringLiteral("PATH"), tools + u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("FAKE_CLAUDE_DIR"), claudeScript());
    environment.insert(QStringLiteral("FAKE_GH_DIR"), ghScript());
    // Inserted last, so a test's own entries win over every value set above, PATH and HOME
    // included.
    for (auto it = m_options.environment.cbegin(); it != m_options.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    m_process.setProcessEnvironment(environment);
    // Runs in the child between fork and exec, where only plain system calls are in order. The
    // kernel sends the SIGKILL when the thread that started the child ends, so start() belongs on
    // a thread that outlives the program.
    m_process.setChildProcessModifier([limit = m_options.addressSpace] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const rlimit bound{rlim_t(limit), rlim_t(limit)};
        // When the limit cannot be set the program is not run at all: the child leaves with 127,
        // by _exit() so that the test's exit handlers, which it inherited, do not run.
        if (limit != 0 && ::setrlimit(RLIMIT_AS, &bound) != 0)
            ::_exit(127);
    });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Counted before the start, as the log may hold launches of earlier runs.
    const qsizetype launchesBefore = appLogText().count(launchedLine);
    m_process.start(buildDir() + QStringLiteral("/Tavrin/") + m_options.program, {});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // The time runs from here, so up to 10 s of waitForStarted() come on top of timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    if (!m_options.automation)
        return waitForLaunch(launchesBefore, deadline);
    m_connection = std::make_unique<BridgeConnection>(socketPath());
    // The socket is there only once the program has come far enough to make it, so failed attempts
    // are normal at first.
    while (!m_connection->connectToServer(500)) {
        if (deadline.hasExpired() || !running()) {
            m_error = QStringLiteral("no bridge socket: ") + m_connection->error() + u'\n' + errorOutput();
            return false;
        }
        QThread::msleep(100);
    }
    // Gets only what the socket left of the time: of 30 s, with 12 s spent connecting, 18 s
    // remain.
    if (!waitForState(
            QStringLiteral("app.started"), [](const QString& v) { return v == QStringLiteral("true"); },
            int(deadline.remainingTime()))) {
        m_error = QStringLiteral("the start-up did not end\n") + errorOutput();
        return false;
    }
    return true;
}

bool RunningApp::waitForLaunch(qsizetype before, const QDeadlineTimer& deadline)
{
    // With 2 lines counted before the start, the loop goes on at 2 and ends at 3.
    while (appLogText().count(launchedLine) <= before) {
        if (deadline.hasExpired() || !running()) {
            m_error = QStringLiteral("the launch did not end\n") + errorOutput();
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

bool RunningApp::stop()
{
    // Already ended, or start() was never called: the recorded exit decides, and a process that
    // never ran counts as status 0. The destructor comes through here after a test's own stop().
    if (m_process.state() == QProcess::NotRunning) {
        m_connection.reset();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() == 0 : false;
    }
    const bool quit = quitByKey();
    // Dropped only now: quitByKey() needs it to find the window and to ask whether the program
    // still answers.
    m_connection.reset();
    if (!quit) {
        // The program quits on SIGTERM as on Ctrl+Q.
        m_process.terminate();
        if (!m_process.waitForFinished(30000)) {
            // Not ended 30 s after SIGTERM: killed so that it does not outlive the test, and
            // reported as false even when the kill works.
            m_process.kill();
            m_process.waitForFinished(5000);
            return false;
        }
    }
    return quitCleanly();
}

bool RunningApp::quitCleanly() const
{
    // A program that a signal ended skipped its quit; a sanitizer that reported, LeakSanitizer's
    // look at the quit included, ends it with a status of its own.
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}

bool RunningApp::quitByKey()
{
    // The key needs the display, and the window's place comes over the bridge; without either,
    // stop() goes on to SIGTERM, as after every false from here.
    if (!m_display || !m_connection)
        return false;
    // The main window takes the key (the panel does not): shown first, as a user would open it.
    const auto mainWindow = [](const UITopologyNode& node) {
        return node.kind == QStringLiteral("screen")
            && node.metadata.value(QStringLiteral("class")) == QStringLiteral("tavrin::MainWindowView");
    };
    // Zero time still means one look, as waitForNode() checks its deadline after the first pass.
    std::optional<UITopologyNode> window = waitForNode(mainWindow, 0);
    if (!window && navigate(QStringLiteral("main")).success)
        window = waitForNode(mainWindow, 5000);
    if (!window)
        return false;
    // Centre of the window: x 100 and w 301 give 100 + 150 = 250, the half rounded down.
    const int x = window->metadata.value(QStringLiteral("x")).toInt()
        + window->metadata.value(QStringLiteral("w")).toInt() / 2;
    const int y = window->metadata.value(QStringLiteral("y")).toInt()
        + window->metadata.value(QStringLiteral("h")).toInt() / 2;
    if (!m_display->xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)}))
        return false;
    // Without a window manager the keys go to the window under the pointer, unless a window
    // holds the focus: both must be this program's, not another one's on the same display.
    const qint64 own = m_process.processId();
    const std::optional<qint64> under = windowProcess(QStringLiteral("getmouselocation"));
    const std::optional<qint64> focused = windowProcess(QStringLiteral("getwindowfocus"));
    // A pointer over no known window is turned away, as an empty optional never equals own; no
    // known focus is accepted, since the keys then follow the pointer.
    if (under != own || (focused && *focused != own))
        return false;
    if (!m_display->xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}))
        return false;
    if (m_process.waitForFinished(5000))
        return true;
    // A program that quits no longer answers; one the key did not reach (a dialog of its own
    // keeps it) still does.
    if (request(BridgeConnection::snapshotRequest(), 2000))
        return false;
    return m_process.waitForFinished(30000);
}

std::optional<qint64> RunningApp::windowProcess(const QString& query)
{
    // "getmouselocation" prints the window under the pointer last, as "window:<id>".
    const std::optional<QByteArray> printed = runTool(QStringLiteral("xdotool"), {query});
    if (!printed)
        return std::nullopt;
    // From "x:640 y:360 screen:0 window:4194310" the last word is "window:4194310" and its last
    // part "4194310". "getwindowfocus" prints the bare number, which both splits leave as it is.
    const QByteArray window = printed->trimmed().split(' ').last().split(':').last();
    const std::optional<QByteArray> pid = runTool(QStringLiteral("xdotool"),
                                                  {QStringLiteral("getwindowpid"), QString::fromLatin1(window)});
    bool number = false;
    const qint64 value = pid ? pid->trimmed().toLongLong(&number) : 0;
    return number ? std::optional(value) : std::nullopt;
}

bool RunningApp::waitForEnd(int timeoutMs)
{
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

bool RunningApp::whileStopped(const std::function<bool()>& meanwhile)
{
    const auto process = pid_t(processId());
    // kill() with 0 would stop the test's own process group, this process included, so a program
    // that does not run is turned away first.
    if (process <= 0 || ::kill(process, SIGSTOP) != 0)
        return false;
    const bool done = meanwhile();
    ::kill(process, SIGCONT);
    return done;
}

QString RunningApp::exitInfo() const
{
    if (running())
        return QStringLiteral("running");
    if (m_process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed, code ") + QString::number(m_process.exitCode()) + u'\n' + crashRecords();
    return QStringLiteral("exit ") + QString::number(m_process.exitCode());
}

QString RunningApp::crashRecords()
{
    return QString::fromUtf8(readFile(runapp::kitfiles::crashFilePath()));
}

QString RunningApp::errorOutput()
{
    m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr);
}

std::optional<QJsonObject> RunningApp::request(const QJsonObject& request, int timeoutMs)
{
    // There is no connection before start(), after stop() or without automation: callers get an
    // empty optional and turn it into an empty result or "not connected".
    if (!m_connection)
        return std::nullopt;
    return m_connection->request(request, timeoutMs);
}

QMap<QString, QString> RunningApp::snapshot()
{
    const auto answer = request(BridgeConnection::snapshotRequest());
    QMap<QString, QString> state;
    // Without an answer m_lastSnapshot is left alone, so lastState() still gives the last value
    // the program reported.
    if (!answer)
        return state;
    const QJsonObject values = answer->value(QStringLiteral("state")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it)
        state.insert(it.key(), it.value().toString());
    m_lastSnapshot = state;
    return state;
}

NavigationResult RunningApp::navigate(const QString& route, const QMap<QString, QString>& parameters)
{
    const auto answer = request(BridgeConnection::navigateRequest(route, parameters));
    if (!answer)
        return {false, m_connection ? m_connection->error() : QStringLiteral("not connected")};
    return NavigationResult::fromJson(answer->value(QStringLiteral("result")));
}

ActionResult RunningApp::action(const QString& name, const QMap<QString, QString>& parameters)
{
    const auto answer = request(BridgeConnection::actionRequest(name, parameters), 120000);
    if (!answer)
        return ActionResult::failed(m_connection ? m_connection->error() : QStringLiteral("not connected"));
    return ActionResult::fromJson(answer->value(QStringLiteral("result")));
}

std::vector<UITopologyNode> RunningApp::topology()
{
    std::vector<UITopologyNode> nodes;
    const auto answer = request(BridgeConnection::plainRequest(QStringLiteral("topology")));
    if (!answer)
        return nodes;
    for (const QJsonValue& node :
         answer->value(QStringLiteral("snapshot")).toObject().value(QStringLiteral("nodes")).toArray())
        nodes.push_back(UITopologyNode::fromJson(node));
    return nodes;
}

std::optional<UITopologyNode> RunningApp::waitForNode(const std::function<bool(const UITopologyNode&)>& matches,
                                                      int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Looks at least once, and goes on to the deadline even when the program has ended, unlike
    // waitForState().
    do {
        for (const UITopologyNode& node : topology()) {
            if (node.visible && matches(node))
                return node;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

std::optional<UITopologyNode> RunningApp::waitForChild(const std::function<bool(const UITopologyNode&)>& parent,
                                                       const std::function<bool(const UITopologyNode&)>& matches,
                                                       int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        // Parents come before their children.
        QSet<QString> parents;
        // One pass is enough because of that order: a node "list" enters the set before its child
        // with parentNodeID "list" is reached. The parent itself may be hidden; only the child has
        // to be visible.
        for (const UITopologyNode& node : topology()) {
            if (node.visible && matches(node) && node.parentNodeID && parents.contains(*node.parentNodeID))
                return node;
            if (parent(node))
                parents.insert(node.id);
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

bool RunningApp::waitForState(const QString& key, const std::function<bool(const QString&)>& matches, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        // A key the snapshot lacks, or a snapshot without an answer, reaches matches as an empty
        // string.
        if (matches(snapshot().value(key)))
            return true;
        QThread::msleep(100);
    } while (!deadline.hasExpired() && running());
    return false;
}

bool RunningApp::click(const UITopologyNode& node)
{
    const int x = node.metadata.value(QStringLiteral("x")).toInt()
        + node.metadata.value(QStringLiteral("w")).toInt() / 2;
    const int y = node.metadata.value(QStringLiteral("y")).toInt()
        + node.metadata.value(QStringLiteral("h")).toInt() / 2;
    // The order counts: the pointer moves first, since the check asks what lies under it, and &&
    // stops before the click when the window is another program's. No display gives false at once.
    return m_display && m_display->xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)})
        && pointerIsOverOwnWindow() && m_display->xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool RunningApp::pointerIsOverOwnWindow() const
{
    if (windowProcess(QStringLiteral("getmouselocation")) == m_process.processId())
        return true;
    qWarning("the window under the mouse is not the program's: no click");
    return false;
}

bool RunningApp::clickUntil(const std::function<bool(const UITopologyNode&)>& matches,
                            const std::function<bool()>& took, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<UITopologyNode> node = waitForNode(matches);
        // No visible node in time or a click held back ends it at once; only a click that went out
        // and did not take is tried again.
        if (!node || !click(*node))
            return false;
        if (took())
            return true;
    }
    return false;
}

} // namespace tavrin::test
