/*
 * Runs the program under test, and a second one where needed, on a virtual display or the one at
 * hand, and drives it through snapshots, clicks, screenshots, a scripted gh and a clipboard held
 * by a helper process. prepare() makes a program without starting it, so a test can set things up
 * first; start() also runs it and takes a first snapshot. Methods that talk to the program need
 * one of the two before them. Failures come back as false or a null picture, with error() for the
 * reason, or as a text that is empty on success. The free functions at the end build matches for
 * nodes and values and apply them to a RunningApp.
 */
#include "tests/support/BridgeFlowFixture.h"

#include "Tavrin/Config/WibbeltConfig.h"

#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/XScreen.h"

#include "common/ProcessRunner.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <QJsonDocument>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace tavrin::test {

// Without a virtual display m_display stays null, and ready(), made() and the clipboard methods go
// by that.
BridgeFlowFixture::BridgeFlowFixture(Screen screen, QSize size)
{
    if (screen == Screen::virtualDisplay)
        m_display = std::make_unique<XvfbDisplay>(size);
    PrivateSessionBus::start();
}

BridgeFlowFixture::~BridgeFlowFixture()
{
    // The programs end before their display does.
    end(m_second);
    end(m_app);
    endClipboard();
}

// Leaves the pointer empty whether or not the stop was clean, so a second call does nothing. An
// unclean end fails the running test through qFail(), which also works from the destructor, where
// no result can be returned.
void BridgeFlowFixture::end(std::unique_ptr<RunningApp>& app)
{
    if (app && !app->stop())
        QTest::qFail(qPrintable(QStringLiteral("the program did not end cleanly: ") + app->exitInfo()), __FILE__,
                     __LINE__);
    app.reset();
}

bool BridgeFlowFixture::ready() const
{
    return !m_display || m_display->running();
}

std::unique_ptr<RunningApp> BridgeFlowFixture::made(RunningApp::Options options) const
{
    return m_display ? std::make_unique<RunningApp>(*m_display, std::move(options))
                     : std::make_unique<RunningApp>(std::move(options));
}

// The returned reference lasts until the next prepare() or reset(), which destroy the program
// behind it.
RunningApp& BridgeFlowFixture::prepare(RunningApp::Options options)
{
    end(m_app); // the earlier program ends before the next one writes its configuration
    m_error.clear();
    m_app = made(std::move(options));
    return *m_app;
}

bool BridgeFlowFixture::start(RunningApp::Options options)
{
    // prepare() has cleared m_error, so after a failed start error() gives the program's own
    // reason.
    if (!prepare(std::move(options)).start())
        return false;
    m_app->snapshot();
    return true;
}

bool BridgeFlowFixture::start(const QStringList& repositories)
{
    RunningApp::Options options;
    options.repositories = repositories;
    return start(std::move(options));
}

// A home given in the options is used as it stands. Otherwise a new temporary folder is made, and
// since that deletes the one before, the earlier second program has to end first.
RunningApp& BridgeFlowFixture::prepareSecond(RunningApp::Options options)
{
    end(m_second);
    if (options.home.isEmpty()) {
        m_secondHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrin-second-home-XXXXXX"));
        options.home = m_secondHome->path();
    }
    m_second = made(std::move(options));
    return *m_second;
}

bool BridgeFlowFixture::startSecond(RunningApp::Options options)
{
    if (!prepareSecond(std::move(options)).start())
        return false;
    m_second->snapshot();
    return true;
}

// Stops and starts the same RunningApp object, so it needs a program made before. One that has
// already ended by itself counts as a failure, which is told through error() and does not fail the
// test here, unlike in end().
bool BridgeFlowFixture::restart()
{
    m_error.clear();
    if (!m_app->running() || !m_app->stop()) {
        m_error = QStringLiteral("the program did not end cleanly: ") + m_app->exitInfo();
        return false;
    }
    if (!m_app->start())
        return false;
    m_app->snapshot();
    return true;
}

QString BridgeFlowFixture::error() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_app ? m_app->error() : QStringLiteral("no program prepared");
}

void BridgeFlowFixture::reset()
{
    // The second program first: its window may lie over the first one's.
    end(m_second);
    m_secondHome.reset();
    end(m_app);
    endClipboard();
    m_error.clear();
    // The programs have ended by now, so none can write these folders again. A missing folder does
    // no harm, as removeRecursively() counts it as removed.
    for (const char* entry : {"Portfolio", "fake-claude", "fake-gh", ".config", ".local", ".cache"})
        QDir(homeDir() + u'/' + QString::fromLatin1(entry)).removeRecursively();
    QFile::remove(homeDir() + QStringLiteral("/Portfolio")); // a watch folder that was a file
    QFile::remove(WibbeltLogger::logFilePath());
}

// The picture comes as a base64 PNG inside the answer. A null image stands for no answer, for data
// that is no picture and for a file that could not be saved.
QImage BridgeFlowFixture::screenshot(const QString& name)
{
    const auto answer = m_app->request(BridgeConnection::plainRequest(QStringLiteral("screenshot")));
    if (!answer)
        return {};
    const QImage picture = QImage::fromData(
        QByteArray::fromBase64(answer->value(QStringLiteral("png")).toString().toLatin1()), "PNG");
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return !picture.isNull() && picture.save(folder + u'/' + name + QStringLiteral(".png")) ? picture : QImage();
}

namespace {

// The sizes of the windows that show a node that `shown` matches.
QList<QSize> windowsShowing(const std::vector<UITopologyNode>& nodes, const NodeMatch& shown)
{
    QList<QSize> windows;
    for (const UITopologyNode& node : nodes) {
        if (!node.visible || !shown(node))
            continue;
        // A node names its window by screenID; a window that matches itself is found by its own
        // id. A node whose window is not in the snapshot adds no size.
        const auto window = std::find_if(nodes.begin(), nodes.end(), [&node](const UITopologyNode& each) {
            return each.kind == QStringLiteral("screen") && (each.id == node.screenID || each.id == node.id);
        });
        if (window != nodes.end())
            windows << QSize(window->metadata.value(QStringLiteral("w")).toInt(),
                             window->metadata.value(QStringLiteral("h")).toInt());
    }
    return windows;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

// The picture does not say which window it shows, so its size is the link to the heading: a
// picture of 400x300 is refused when the heading's window is 1440x900. Windows of equal size
// cannot be told apart this way.
QImage BridgeFlowFixture::screenshotOf(const QString& name, const NodeMatch& heading)
{
    m_error.clear();
    QList<QSize> before;
    const QDeadlineTimer deadline(10000);
    while ((before = windowsShowing(m_app->topology(), heading)).isEmpty()) {
        if (deadline.hasExpired()) {
            m_error = name + QStringLiteral(": the page's heading did not show");
            return {};
        }
        QThread::msleep(100);
    }
    // The file is saved at this point, so a picture refused further down still lies in the
    // screenshots folder.
    const QImage picture = screenshot(name);
    if (picture.isNull()) {
        m_error = name + QStringLiteral(": no picture came or it could not be saved");
        return {};
    }
    // The heading is still there, and the picture is of one window the size of one that shows
    // it, before or after (a window that grows as its parts fill in changes its size).
    const QList<QSize> after = windowsShowing(m_app->topology(), heading);
    if (after.isEmpty()) {
        m_error = name + QStringLiteral(": the page changed while its picture was taken");
        return {};
    }
    if (!before.contains(picture.size()) && !after.contains(picture.size())) {
        QStringList sizes;
        for (const QSize size : before + after)
            sizes << sizeText(size);
        m_error = name + QStringLiteral(": the picture (") + sizeText(picture.size())
            + QStringLiteral(") is not of the heading's window (") + sizes.join(QStringLiteral(", ")) + u')';
        return {};
    }
    return picture;
}

// Files are named by size, such as name-1440x900.png. The first failure ends the loop; after
// success the main window is left at 1100x700.
QString BridgeFlowFixture::picturesAtBothSizes(const QString& name)
{
    for (const QSize size : {QSize(1440, 900), QSize(1100, 700)}) {
        if (const QString failed = resizeMainWindow(size); !failed.isEmpty())
            return failed;
        if (screenshot(name + QStringLiteral("-%1x%2").arg(size.width()).arg(size.height())).isNull())
            return QStringLiteral("no picture at ") + QString::number(size.width());
    }
    return {};
}

QString BridgeFlowFixture::resizeMainWindow(QSize size)
{
    // The pattern is anchored at both ends, so a window whose title merely contains the name is
    // not resized.
    if (const QString failed = xscreen::resizeWindow(QStringLiteral("^Tavrin$"), size); !failed.isEmpty())
        return failed;
    if (!m_app)
        return QStringLiteral("no program runs");
    // The snapshot is taken on the program's GUI thread, after the resize it was sent before.
    const auto laidOut = m_app->waitForNode([size](const UITopologyNode& node) {
        return node.role == QStringLiteral("window") && node.metadata.value(QStringLiteral("w")).toInt() == size.width()
            && node.metadata.value(QStringLiteral("h")).toInt() == size.height();
    });
    return laidOut
        ? QString()
        : QStringLiteral("the program did not lay its window out at %1x%2").arg(size.width()).arg(size.height());
}

// Through the application's runner, not QProcess (see HelperServer.h).
BridgeFlowFixture::ClientRun BridgeFlowFixture::runClient(const QStringList& words)
{
    ProcessRequest request;
    request.program = buildDir() + QStringLiteral("/HarniskRunApp/Bridge/tavrin-bridge");
    request.arguments = words;
    // Points the client at the first program's socket; the second program is not reached this way.
    request.setEnvironment.insert(QStringLiteral("WIBBELT_BRIDGE_SOCKET"), m_app->socketPath());
    request.timeout = std::chrono::seconds(30);
    request.decoding = ProcessRequest::Decoding::lenient;
    ClientRun run;
    try {
        const ProcessResult result = ProcessRunner::run(request);
        // The status is set only for a client that ended by itself. After a signal, a timeout or
        // an exception it keeps its initial value, and printed holds the output or the exception's
        // text.
        if (!result.signal && !result.timedOut)
            run.status = result.exitCode;
        run.printed = result.output;
    } catch (const std::exception& error) {
        run.printed = QString::fromUtf8(error.what());
    }
    return run;
}

// Under X11 the clipboard's text is served by the process that owns it, so the helper has to keep
// running until endClipboard(). An earlier helper is ended first.
bool BridgeFlowFixture::holdClipboard(const QString& text)
{
    if (!m_display)
        return false;
    endClipboard();
    m_clipboard = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display->display());
    m_clipboard->setProcessEnvironment(environment);
    // Runs in the child before the helper's program is loaded. The kernel then kills the helper
    // when the thread that started it ends, so a crashed test leaves none behind.
    m_clipboard->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_clipboard->start(buildDir() + QStringLiteral("/tests/tavrin-test-clipboard"), {text});
    // It owns the clipboard once it says so.
    return readWholeLine(*m_clipboard) == "ready";
}

// Empty text can mean an empty clipboard, no virtual display or a reader that failed; after ten
// seconds whatever was printed so far is returned.
QString BridgeFlowFixture::clipboardText() const
{
    if (!m_display)
        return {};
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display->display());
    reader.setProcessEnvironment(environment);
    reader.start(buildDir() + QStringLiteral("/tests/tavrin-test-clipboard"), {QStringLiteral("--print")});
    reader.waitForFinished(10000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

void BridgeFlowFixture::endClipboard()
{
    if (!m_clipboard)
        return;
    m_clipboard->closeWriteChannel(); // the owner's cue to end
    // The wait is bounded, so a helper that misses the cue cannot hang the test.
    if (!m_clipboard->waitForFinished(5000))
        m_clipboard->kill();
    m_clipboard.reset();
}

// The rules go into the folder of the program in m_app, so prepare() has to come first.
void BridgeFlowFixture::scriptGh(const QJsonArray& rules) const
{
    writeFile(m_app->ghScript() + QStringLiteral("/rules.json"), QJsonDocument(rules).toJson());
}

QJsonObject BridgeFlowFixture::ghAnswer(const QStringList& prefix, const QString& output, const QString& errorOutput)
{
    return {{QStringLiteral("prefix"), QJsonArray::fromStringList(prefix)},
            {QStringLiteral("stdout"), output},
            {QStringLiteral("stderr"), errorOutput}};
}

// The log holds one JSON object per line. Only the front of the arguments is compared: the prefix
// "pr", "list" finds a call "pr list --json title", a call shorter than the prefix does not match,
// and an empty prefix finds every call.
QList<QStringList> BridgeFlowFixture::ghCalls(const QStringList& prefix) const
{
    QList<QStringList> found;
    for (const QByteArray& line : readFile(m_app->ghScript() + QStringLiteral("/calls.jsonl")).split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList args;
        for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value(QStringLiteral("args")).toArray())
            args << arg.toString();
        if (args.mid(0, prefix.size()) == prefix)
            found << args;
    }
    return found;
}

ValueMatch valueIs(const QString& expected)
{
    // The text is captured by value, here and in the matches below, so a match may outlive the
    // string it was made from.
    return [expected](const QString& value) { return value == expected; };
}

ValueMatch valueHas(const QString& part)
{
    return [part](const QString& value) { return value.contains(part); };
}

NodeMatch labelled(const QString& role, const QString& label)
{
    return [role, label](const UITopologyNode& node) { return node.role == role && node.label == label; };
}

// Goes by position: a button belongs to the row when its top edge lies within the row's height.
// For a row at 100 with height 40, 139 still counts and 140 does not. If several match, the last
// one in the snapshot is taken.
std::optional<UITopologyNode> buttonInRow(RunningApp& app, const UITopologyNode& row, const QString& label)
{
    const int top = row.metadata.value(QStringLiteral("y")).toInt();
    const int height = row.metadata.value(QStringLiteral("h")).toInt();
    std::optional<UITopologyNode> found;
    for (const UITopologyNode& node : app.topology()) {
        const int y = node.metadata.value(QStringLiteral("y")).toInt();
        if (node.role == QStringLiteral("button") && node.label == label && y >= top && y < top + height)
            found = node;
    }
    return found;
}

// Asks took() once after each click, so took() has to do any waiting itself. When it answers false
// the button is clicked again, up to three times, so the action must bear being repeated.
bool clickInRow(RunningApp& app, const NodeMatch& row, const QString& label, const std::function<bool()>& took,
                int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Only a click counts as a try. A reading without the button just goes round again, which the
    // deadline bounds.
    for (int tries = 0; tries < 3 && !deadline.hasExpired();) {
        // The deadline may pass between the loop's check and this call, so the wait is kept at 1
        // ms or more.
        const std::optional<UITopologyNode> found = app.waitForNode(row,
                                                                    int(std::max<qint64>(deadline.remainingTime(), 1)));
        if (!found)
            return false;
        // The row and its button come from two readings of the window, which disagree while the
        // list is laid out again: both are read again.
        const std::optional<UITopologyNode> button = buttonInRow(app, *found, label);
        if (!button)
            continue;
        ++tries;
        if (!app.click(*button))
            return false;
        if (took())
            return true;
    }
    return false;
}

NodeMatch named(const QString& name, const QString& label)
{
    return [name, label](const UITopologyNode& node) { return node.accessibilityID == name && node.label == label; };
}

NodeMatch windowOfClass(const QString& className)
{
    return [className](const UITopologyNode& node) {
        return node.kind == QStringLiteral("screen") && node.metadata.value(QStringLiteral("class")) == className;
    };
}

// Takes one snapshot and does not wait, so it suits a state already reached or a condition that is
// polled.
bool shows(RunningApp& app, const NodeMatch& matches)
{
    const std::vector<UITopologyNode> nodes = app.topology();
    return std::any_of(nodes.begin(), nodes.end(), matches);
}

// Gives empty text once the page is shown, else the list and selection last seen, for the failure
// message.
QString whyNotOnPage(RunningApp& app, const QString& list, const ValueMatch& selection, int timeoutMs)
{
    const QString listKey = QStringLiteral("main.list");
    const QString selectionKey = QStringLiteral("main.selection");
    // One snapshot answers both, so the two keys are of the same moment.
    if (app.waitForState(
            selectionKey, [&](const QString& shown) { return selection(shown) && app.lastState(listKey) == list; },
            timeoutMs))
        return {};
    return QStringLiteral("the main window shows ") + app.lastState(listKey) + u'/' + app.lastState(selectionKey);
}

QStringList listRows(RunningApp& app)
{
    QStringList titles;
    // An item counts as a row only when it has a route. The titles keep the order of the snapshot.
    for (const UITopologyNode& node : app.topology())
        if (node.kind == QStringLiteral("item") && !node.metadata.value(QStringLiteral("route")).isEmpty())
            titles << node.metadata.value(QStringLiteral("text"));
    return titles;
}

QString typeUserName(RunningApp& app, const QString& name)
{
    if (!app.navigate(QStringLiteral("settings"), {{QStringLiteral("section"), QStringLiteral("Allgemein")}}).success)
        return QStringLiteral("General does not open");
    const auto field = app.waitForNode(
        [](const UITopologyNode& node) { return node.accessibilityID == QStringLiteral("userName"); });
    if (!field)
        return QStringLiteral("General has no field for the user's name");
    // xdotool sends its keys to whatever has the focus, so the field must be clicked before the
    // name is typed.
    if (!app.click(*field))
        return QStringLiteral("the field for the user's name takes no click");
    if (!XvfbDisplay::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), name}))
        return QStringLiteral("the name could not be typed");
    // Saving happens in the program and may follow the typing with a delay, so the stored
    // configuration is polled, not read once.
    if (!QTest::qWaitFor([&] { return app.savedConfig().userName == name; }, 10000))
        return QStringLiteral("the name typed is not saved");
    return {};
}

} // namespace tavrin::test
