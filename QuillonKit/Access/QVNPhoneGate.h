#pragma once

// Holds one tester action (reporting a bug, giving feedback) until the tester is confirmed: it
// runs at once when the status allows, waits behind the confirmation sheet when the phone is
// not confirmed yet, and is dropped when the account still awaits approval (the alert shows).
// At most one action is held; a tap while a check, the sheet or the alert is out does nothing.
// GUI thread only.

#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/ViewPacing.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace tavrin::quillon {

class QVNPhoneGate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNPhoneGate)

public:
    // Time for the sheet to close before the held action runs.
    static constexpr std::chrono::milliseconds afterSheet{650};

    QVNPhoneGate(KitViewCalls calls, ViewPacing pacing, QObject* parent = nullptr);

    bool showSheet() const { return m_showSheet; }
    bool showWaiting() const { return m_showWaiting; }
    bool isChecking() const { return m_checking; }

    void run(std::function<void()> action);
    // The confirmation sheet reports success: the sheet goes and the held action runs shortly after.
    void done();
    // The sheet was cancelled or dismissed: the held action is dropped.
    void sheetClosed();
    void alertClosed();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> decide(std::function<void()> action);
    QCoro::Task<> runAfterSheet(std::function<void()> action);

    KitViewCalls m_calls;
    ViewPacing m_pacing;
    bool m_showSheet = false;
    bool m_showWaiting = false;
    std::function<void()> m_pending;
    bool m_checking = false;
};

} // namespace tavrin::quillon
