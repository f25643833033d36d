#pragma once

// Runs a closure once the application's own X11 connection has handled everything the display
// sent it before the call. A key press that arrives on a connection of its own (a global
// shortcut) can be handled before the application has seen what came just before it: another
// program taking the clipboard. Until the application has handled that owner change, its clipboard
// asks with a time older than the new owner's, and the owner refuses: the copy reads as empty.
//
// The fence sends a message to a window of the application's connection; the display delivers
// it after every event it queued for that connection before, and the application handles its
// events in order. Without an X11 application (offscreen, no GUI) the closure runs on the next
// turn of the event loop. Lives on the GUI thread.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <deque>
#include <functional>

struct xcb_connection_t;

namespace tavrin {

class DisplayFence final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayFence)
public:
    explicit DisplayFence(QObject* parent = nullptr);
    ~DisplayFence() override;

    // `then` runs once, after what the display sent the application so far; never within this
    // call. Closures still waiting when the fence goes are dropped.
    void after(std::function<void()> then);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void runPassed(quint32 passed);

    xcb_connection_t* m_connection = nullptr; // the application's, not owned
    quint32 m_window = 0;
    quint32 m_sent = 0;
    std::deque<std::pair<quint32, std::function<void()>>> m_waiting;
};

} // namespace tavrin
