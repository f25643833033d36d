#pragma once

// The surroundings of an end-to-end flow on the real program: the test's virtual display (or
// none: drawn offscreen), its private session bus, one RunningApp at a time on the test's HOME
// (and a second one on a HOME of its own, for what two computers do),
// and what a flow reads back besides the bridge's snapshot: the window's picture, the
// command-line client's answers and the fake gh's calls.
//
// Made once per test class (initTestCase); each flow calls start() (or prepare(), lays out its
// files, then app().start()), and cleanup() calls reset() so that the next flow begins on an
// empty HOME. The matchers below the class are the ones flows wait on.

#include "tests/support/RunningApp.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::test {

class XvfbDisplay;

class BridgeFlowFixture final {
public:
    enum class Screen { virtualDisplay, offscreen };

    // Starts the virtual display (unless offscreen) and the private session bus.
    explicit BridgeFlowFixture(Screen screen = Screen::virtualDisplay, QSize size = QSize(1600, 1000));
    ~BridgeFlowFixture();
    BridgeFlowFixture(const BridgeFlowFixture&) = delete;
    BridgeFlowFixture& operator=(const BridgeFlowFixture&) = delete;

    // False when the virtual display did not start.
    bool ready() const;
    // The virtual display; null offscreen.
    const XvfbDisplay* display() const { return m_display.get(); }

    // The program of `options` with its watch folder and configuration written, not started.
    RunningApp& prepare(RunningApp::Options options);
    // prepare() and start, then one snapshot (app().lastState() reads it); false with the reason
    // in app().error().
    bool start(RunningApp::Options options);
    bool start(const QStringList& repositories);
    // The same program stopped and started again on the same HOME; false with the reason in
    // error().
    bool restart();
    RunningApp& app() { return *m_app; }
    bool hasApp() const { return m_app != nullptr; }
    // The program's error, or after a failed restart how it ended, or why screenshotOf() gave none.
    QString error() const;

    // A second program beside app(), as a second computer runs it: on a HOME of its own (made
    // by the fixture unless options.home names one) and with its own bridge socket; it ends with
    // reset(), which also removes the HOME it was given.
    RunningApp& prepareSecond(RunningApp::Options options);
    // prepareSecond() and start, then one snapshot; false with the reason in second().error().
    bool startSecond(RunningApp::Options options);
    RunningApp& second() { return *m_second; }

    // Ends the programs (failing the test when one did not end cleanly, see RunningApp::stop)
    // and removes what the flow left in HOME (portfolio, fake tool scripts, configuration,
    // support folders, the program's log).
    void reset();

    // The program's own picture of its window, through the bridge, kept as
    // <build>/screenshots/<name>.png; null when none came or it could not be saved.
    QImage screenshot(const QString& name);
    // The same picture of the page whose heading `heading` matches, and only of it: null (with
    // the reason in error()) unless the heading shows before the picture and still after it, in
    // a window of the picture's size.
    QImage screenshotOf(const QString& name, const std::function<bool(const UITopologyNode&)>& heading);
    // The window at the usual size and at its smallest, kept as <name>-1440x900 and
    // <name>-1100x700; empty when both were saved, else what went wrong.
    QString picturesAtBothSizes(const QString& name);
    // Resizes the program's main window and waits until its own snapshot shows the window at
    // that size, laid out anew: what a flow clicks next stands where a picture shows it. Empty
    // when it did, else what went wrong.
    QString resizeMainWindow(QSize size);

    // One run of the command-line client (tavrin-bridge) against the program.
    struct ClientRun {
        int status = -1;
        QString printed;
    };
    ClientRun runClient(const QStringList& words);

    // `text` on the display's clipboard, as another program that copied it holds it, until
    // reset(); false when that program did not start. Needs the virtual display.
    bool holdClipboard(const QString& text);
    // The text on the display's clipboard as another program pastes it; empty without the
    // virtual display.
    QString clipboardText() const;

    // The fake gh answers by these rules (its script's form: prefix, stdout, stderr, …).
    void scriptGh(const QJsonArray& rules) const;
    static QJsonObject ghAnswer(const QStringList& prefix, const QString& output, const QString& errorOutput = {});
    // The argument lists of the fake gh's calls that begin with `prefix`, in order.
    QList<QStringList> ghCalls(const QStringList& prefix = {}) const;

private:
    // A program of `options` on the fixture's display, or offscreen without one.
    std::unique_ptr<RunningApp> made(RunningApp::Options options) const;
    // Stops and drops the program; a program that did not end cleanly fails the test.
    static void end(std::unique_ptr<RunningApp>& app);
    void endClipboard();

    std::unique_ptr<XvfbDisplay> m_display;
    std::unique_ptr<RunningApp> m_app;
    std::unique_ptr<QTemporaryDir> m_secondHome;
    std::unique_ptr<RunningApp> m_second;
    std::unique_ptr<QProcess> m_clipboard;
    QString m_error;
};

using ValueMatch = std::function<bool(const QString&)>;
using NodeMatch = std::function<bool(const UITopologyNode&)>;

// A snapshot value equal to `expected`, or one containing `part`.
ValueMatch valueIs(const QString& expected);
ValueMatch valueHas(const QString& part);
// A node of this role with this label ("button", "Park").
NodeMatch labelled(const QString& role, const QString& label);
// A text of this object name that reads `label`: a page's heading ("title", "Verify").
NodeMatch named(const QString& name, const QString& label);
// A window of this widget class ("tavrin::MainWindowView").
NodeMatch windowOfClass(const QString& className);
// The button of this label drawn within the row's height (a row's own action), shown now.
std::optional<UITopologyNode> buttonInRow(RunningApp& app, const UITopologyNode& row, const QString& label);
// Clicks the button of this label in the row that `row` matches until `took` (which waits for the
// click's effect itself) says the click took, at most three times within `timeoutMs`. The row and
// its button are found anew before each try: a list laid out again between reading the window and
// the click moves what lies under the mouse. Only for a click whose effect shows (a question), so
// that a try that missed can be told from one that took.
bool clickInRow(RunningApp& app, const NodeMatch& row, const QString& label, const std::function<bool()>& took,
                int timeoutMs = 20000);
// Whether the program shows a node that matches now.
bool shows(RunningApp& app, const NodeMatch& matches);
// Empty once the snapshot says the main window shows the page of `list` whose selection
// `selection` matches (main.list, main.selection), waiting for it; else the page it shows. A
// flow checks it before it pictures a page, so that a picture of another page fails the flow.
QString whyNotOnPage(RunningApp& app, const QString& list, const ValueMatch& selection, int timeoutMs = 10000);
// The titles of the main-window list's project rows shown now: the lines that select what they
// name.
QStringList listRows(RunningApp& app);
// Types `name` into General's field for the user's name as a user does, on the virtual display;
// empty once the saved configuration holds it, else what went wrong.
QString typeUserName(RunningApp& app, const QString& name);

} // namespace tavrin::test
