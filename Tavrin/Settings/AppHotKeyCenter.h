#pragma once

// The one registration of the open-app shortcut for the whole run: the launch and the settings'
// recording row apply the configured shortcut here, and each apply first drops the previous
// grab, so at most one open-app shortcut is held. A press is reported through pressed().

#include "Tavrin/Config/AppHotKey.h"

#include <QObject>
#include <QString>

#include <memory>

namespace tavrin {

class GlobalHotKey;

class AppHotKeyCenter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppHotKeyCenter)
public:
    static AppHotKeyCenter& shared();

    // True when the state is as asked: switched off, grabbed, or not grabbed because an
    // instance driven by automation (WIBBELT_BRIDGE=1) takes no keys from the desktop it runs
    // on. False when the grab failed (error() says why); nothing is grabbed then. Every apply
    // first drops the grab held before. GUI thread only.
    bool apply(const AppHotKey& key, bool on);
    QString error() const { return m_error; }
    bool holdsGrab() const { return m_current != nullptr; }

Q_SIGNALS:
    void pressed();

private:
    AppHotKeyCenter();
    ~AppHotKeyCenter() override;

    std::shared_ptr<GlobalHotKey> m_current;
    QString m_error;
};

} // namespace tavrin
