#pragma once

// The application's side of the N3 keypad: starts the helper program brummholt-n3 beside the
// application, reads its JSON lines ("connected", "input", "rendered", "error"), hands inputs to
// the dispatch and writes a frame of six key images whenever one of them changed. A slice of
// the store; its condition is one status text, and frames go out only while it reads
// "Connected". It never restarts the helper itself: after the helper ends, the settings pane's
// Reconnect starts it anew.

#include "Tavrin/Display/Keypad/N3Facts.h"
#include "Tavrin/Display/Keypad/N3Label.h"
#include "Tavrin/Display/Keypad/N3LineBuffer.h"
#include "Tavrin/Display/Keypad/N3Opener.h"
#include "Tavrin/Display/Keypad/N3PageState.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class ChildProcess;
class WibbeltStore;
struct N3HelperLine;
struct N3Preferences;

class N3Service final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(N3Service)

public:
    static const QString off;
    static const QString testMode;
    static const QString notInstalled;
    static const QString couldNotStart;
    static const QString connecting;
    static const QString connected;
    static const QString failed;
    static const QString disconnected;

    explicit N3Service(WibbeltStore& store);
    ~N3Service() override;

    // Starts the helper when the preferences allow it and none runs; the outcome is state().
    void start();
    // Closes the helper's input, ends it and reads "Off"; its end is no disconnection.
    void stop();
    // Draws the six keys of the current page and writes them when they differ from the last
    // frame written; only while connected.
    void render();

    const QString& state() const { return m_state; }
    const std::optional<QDateTime>& lastRendered() const { return m_lastRendered; }
    const N3PageState& page() const { return m_page; }
    // The settings pane's choice of the quick action.
    void setQuick(N3Quick quick);
    // The six labels of the current page, as the keys and the pane's preview show them.
    std::vector<N3Label> labels() const;

    // What the keys read of the rest of the application (none: nothing to show) and what they
    // make it do; set by the registration.
    void setFacts(std::function<std::optional<N3Facts>()> facts) { m_facts = std::move(facts); }
    void setOpener(N3Opener opener) { m_opener = std::move(opener); }

    // The helper beside the application, or in a test instance the helper's test build that
    // TAVRIN_N3_TEST_HELPER names (it drives a fake keypad, never the user's); none: a test
    // instance without one, which starts nothing.
    static std::optional<QString> helperPath(const std::optional<QString>& bundleIdentifier,
                                             const QProcessEnvironment& environment, const QString& applicationDir);
    // A development or test build, or a program under the automation bridge.
    static bool testInstance(const std::optional<QString>& bundleIdentifier, const QProcessEnvironment& environment);

    // One keypad input, as the helper reports it.
    void handle(const QString& kind, int index, const QString& gesture);

Q_SIGNALS:
    // Any of the state, the last confirmation, the page or the labels may have changed.
    void changed();

private:
    void launch(const QString& path);
    // What the helper of `generation` said and its end, on the GUI thread; a helper stopped since
    // is no longer heard.
    void heard(quint64 generation, const QByteArray& chunk);
    void ended(quint64 generation);
    void consume(const QByteArray& chunk);
    void handleLine(const N3HelperLine& line);
    void helperEnded();
    void writeFailed();
    void writeFrame(QByteArray line);
    // Writes `line` on the I/O pool, then the newest frame that came meanwhile.
    QCoro::Task<> send(QByteArray line);
    void setState(const QString& state);
    void followAttention(const N3Preferences& prefs, const N3Facts& facts);
    std::optional<int> highlighted() const;
    void endFeedback();

    WibbeltStore& m_store;
    QString m_state;
    std::optional<QDateTime> m_lastRendered;
    N3PageState m_page;
    std::shared_ptr<ChildProcess> m_child;
    // Counts the helpers started, so that what an earlier one still says is dropped.
    quint64 m_generation = 0;
    // A frame is on its way into the helper's pipe.
    bool m_writing = false;
    N3LineBuffer m_buffer;
    QStringList m_lastImages;
    // The newest frame while an earlier one is still on its way into the pipe.
    std::optional<QByteArray> m_pendingFrame;
    QTimer m_refresh;
    QTimer m_feedback;
    // After the helper's output has ended: looks for the end of its process, as a helper may
    // still read frames without writing.
    QTimer m_endWatch;
    std::function<std::optional<N3Facts>()> m_facts;
    N3Opener m_opener;
};

} // namespace tavrin
