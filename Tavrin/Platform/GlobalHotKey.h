#pragma once

// One system-wide keyboard shortcut: a passive key grab on the X11 root window, on a
// connection of its own, whichever program is in front. A press calls the closure on the GUI
// thread, after the application has handled what the display sent it before the press. The
// shortcut lasts as long as the object; dropping it releases the grab.

#include "common/Result.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace tavrin {

class DisplayFence;

class GlobalHotKey final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalHotKey)
public:
    // `keyCode` and `modifiers` as the configuration stores them (HotKeyKeys.h). Fails with a
    // text for the status line: no X11 display, a key without a place on this keyboard, or a
    // shortcut another program holds. Every call takes an id, also one that fails.
    static Result<std::shared_ptr<GlobalHotKey>> create(quint32 keyCode, quint32 modifiers,
                                                        std::function<void()> onPress);
    ~GlobalHotKey() override;

    quint32 id() const { return m_id; }
    // The id the next creation will take.
    static quint32 nextId();

private:
    GlobalHotKey(quint32 id, std::function<void()> onPress);
    QString grab(quint32 keyCode, quint32 modifiers);
    void readEvents();

    quint32 m_id;
    std::function<void()> m_onPress;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    quint8 m_keycode = 0;
    quint16 m_modifiers = 0;
    QSocketNotifier* m_notifier = nullptr;
    DisplayFence* m_fence = nullptr;
};

} // namespace tavrin
