#pragma once

// The real Tavrin program driven through its automation bridge, as a user's machine would run
// it: on the test's virtual display (XvfbDisplay), or drawn offscreen without one, and on its
// private session bus, on the test's fresh HOME, with a watch folder of real git repositories,
// the fake agent tools of tests/fixtures/bin first on its tool search path, and the bridge socket
// in a folder of its own. start() returns once the snapshot says the start-up has ended. The
// program dies with the test process.

#include "HarniskRunApp/Bridge/ActionResult.h"
#include "HarniskRunApp/Bridge/BridgeConnection.h"
#include "HarniskRunApp/Bridge/NavigationResult.h"
#include "HarniskRunApp/Bridge/UITopologyNode.h"
#include "tests/support/SanitizerTime.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {
struct WibbeltConfig;
}

namespace tavrin::test {

class XvfbDisplay;

class RunningApp final {
public:
    // How the configuration names the watch folder: enabled, disabled (it counts all the same)
    // or not at all, as on a first run.
    enum class Watch { enabled, disabled, none };
    struct Options {
        // "Tavrin", or "Tavrin-rovivotest" for the test bundle.
        QString program = QStringLiteral("Tavrin");
        // Repositories made below the watch folder, one commit each.
        QStringList repositories;
        Watch watch = Watch::enabled;
        // Further environment of the program.
        QMap<QString, QString> environment;
        // Further settings of a configuration written afresh (a restart keeps the saved one).
        std::function<void(WibbeltConfig&)> configure;
        // False: started as a user starts it, without the automation bridge, so nothing can be
        // asked of it; start() then waits for its log's "Tavrin launched". For what only such
        // an instance does, like taking the open-app shortcut.
        bool automation = true;
        // The HOME the program runs on, its XDG folders inside it, as a second computer has its
        // own; empty: the test's own HOME.
        QString home;
        // Further values of the program's own defaults domain, written when it is prepared.
        QJsonObject defaults;
        // The program's address-space limit (RLIMIT_AS) in bytes, set before it starts, so that
        // it holds for the whole run and for every child it starts; 0: none.
        quint64 addressSpace = 0;
    };

    RunningApp(const XvfbDisplay& display, Options options);
    // Drawn offscreen: no clicks, no screenshots of the screen.
    explicit RunningApp(Options options);
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    // Starts the program and waits until its start-up has ended; false (with the reason in
    // error()) when it did not within the time (30 s in the plain build, a sanitizer's build the
    // room it needs).
    bool start(int timeoutMs = programRoomMs(30000));
    // Quits the program as a user does, with Ctrl+Q over its main window (opened for it when
    // it is not shown), so that its shut-down runs and, in a sanitizer build, its leak check;
    // where the key cannot reach it (offscreen, no bridge, a window of another program in the
    // way, a dialog that keeps the key) asks it to quit as the desktop does, with SIGTERM, which
    // the program takes as Ctrl+Q. Waits for it; true when it quit with status 0, also when it
    // had ended before; false when it did not end, was ended by a signal or ended with another
    // status (a sanitizer's report).
    bool stop();
    // Waits for the program to end by itself, as after a quit it was asked for; false when it
    // still runs after `timeoutMs`.
    bool waitForEnd(int timeoutMs);
    bool running() const { return m_process.state() == QProcess::Running; }
    // The program's process id; 0 when it does not run.
    qint64 processId() const { return m_process.processId(); }
    // Runs `meanwhile` with the program stopped, as a busy machine leaves it without a turn for a
    // while, and lets it go on after, also when `meanwhile` failed; the display keeps for the
    // program what happened meanwhile. What `meanwhile` returned; false when the program does not
    // run.
    bool whileStopped(const std::function<bool()>& meanwhile);
    // Whether it quit as a quit ends it: by itself, with status 0.
    bool quitCleanly() const;
    const QString& error() const { return m_error; }
    // How the program ended: exit status or signal, and after a crash the run-time kit's record
    // of it.
    QString exitInfo() const;
    // What the run-time kit's crash handlers wrote as the program died; empty when nothing.
    static QString crashRecords();

    // The configuration as the program last saved it, read from its own defaults domain.
    WibbeltConfig savedConfig() const;
    // The path of one of the program's support files, named by its bundle's rule
    // (locations::supportFile).
    QString supportFile(const QString& stem, const QString& extension) const;
    // The file of the program's own defaults domain: its configuration and settings.
    QString defaultsFile() const;

    // The HOME the program runs on.
    QString home() const;
    QString watchFolder() const;
    QString projectPath(const QString& name) const;
    // The fake Claude Code's and gh's script folders (calls.jsonl, rules.json, …).
    QString claudeScript() const;
    QString ghScript() const;
    // What the program printed on standard error so far.
    QString errorOutput();

    QMap<QString, QString> snapshot();
    NavigationResult navigate(const QString& route, const QMap<QString, QString>& parameters = {});
    ActionResult action(const QString& name, const QMap<QString, QString>& parameters = {});
    std::optional<QJsonObject> request(const QJsonObject& request, int timeoutMs = 60000);
    std::vector<UITopologyNode> topology();
    // The first visible node that `matches`, waiting for the window to show it: 20 s, as every
    // wait of a flow on the real program, which a busy machine slows many times over.
    std::optional<UITopologyNode> waitForNode(const std::function<bool(const UITopologyNode&)>& matches,
                                              int timeoutMs = 20000);
    // The first visible node that `matches` whose parent node `parent` matches.
    std::optional<UITopologyNode> waitForChild(const std::function<bool(const UITopologyNode&)>& parent,
                                               const std::function<bool(const UITopologyNode&)>& matches,
                                               int timeoutMs = 20000);
    // Waits until the snapshot's `key` satisfies `matches`; the last value seen is kept.
    bool waitForState(const QString& key, const std::function<bool(const QString&)>& matches, int timeoutMs = 20000);
    QString lastState(const QString& key) const { return m_lastSnapshot.value(key); }
    // A real click with the mouse at the centre of the node's rectangle; false offscreen.
    bool click(const UITopologyNode& node);
    // Clicks the node that `matches` until `took` (which waits for the click's effect itself)
    // says the click took, at most `attempts` times, finding the node anew before each: a list
    // drawn anew between finding a node and the click moves what lies under the mouse.
    bool clickUntil(const std::function<bool(const UITopologyNode&)>& matches, const std::function<bool()>& took,
                    int attempts = 3);

    BridgeConnection& connection() { return *m_connection; }
    QString socketPath() const;

private:
    void writePortfolio();
    // Waits until the log says "Tavrin launched" once more than `before` times.
    bool waitForLaunch(qsizetype before, const QDeadlineTimer& deadline);
    void linkFakeTools();
    // Whether the topmost window under the mouse is the program's: a popup of another program
    // that lies over the point takes no click meant for the program.
    bool pointerIsOverOwnWindow() const;
    // Ctrl+Q over the program's main window, shown for it; true once the program ended.
    bool quitByKey();
    // The process of the window xdotool's `query` names (getmouselocation, getwindowfocus), as
    // the window says; none for a window that names none.
    static std::optional<qint64> windowProcess(const QString& query);

    const XvfbDisplay* m_display;
    Options m_options;
    QTemporaryDir m_socketFolder;
    QProcess m_process;
    std::unique_ptr<BridgeConnection> m_connection;
    QMap<QString, QString> m_lastSnapshot;
    QString m_error;
    QByteArray m_stderr;
};

} // namespace tavrin::test
