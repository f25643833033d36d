/*
 * Checks the phone status before a tester's action and then runs, holds or drops it. The three
 * flags shut run() while a check, the sheet or the alert is out, so m_pending is not overwritten
 * by a second tap.
 */
#include "QuillonKit/Access/QVNPhoneGate.h"

#include <QPointer>

namespace tavrin::quillon {

QVNPhoneGate::QVNPhoneGate(KitViewCalls calls, ViewPacing pacing, QObject* parent)
    : QObject(parent), m_calls(std::move(calls)), m_pacing(std::move(pacing))
{
}

void QVNPhoneGate::run(std::function<void()> action)
{
    if (m_checking || m_showSheet || m_showWaiting)
        return;
    // Without a kit there is no status to ask for, so the action runs at once.
    if (!m_calls.hasKit()) {
        action();
        return;
    }
    m_checking = true;
    Q_EMIT changed();
    decide(std::move(action));
}

QCoro::Task<> QVNPhoneGate::decide(std::function<void()> action)
{
    QPointer<QVNPhoneGate> self(this);
    auto asking = m_calls.phoneStatus(false);
    const QVNPhoneStatus status = co_await asking;
    if (!self)
        co_return;
    m_checking = false;
    switch (status) {
    case QVNPhoneStatus::awaitingApproval:
        m_showWaiting = true;
        break;
    case QVNPhoneStatus::required:
        m_pending = std::move(action);
        m_showSheet = true;
        break;
    case QVNPhoneStatus::verified:
    // An undecided status lets the action through like a verified one, so an unreachable service
    // does not hold the tester up.
    case QVNPhoneStatus::unknown:
        // Signalled before the action, so observers see the check as over when the action opens
        // something.
        Q_EMIT changed();
        action();
        co_return;
    }
    Q_EMIT changed();
}

void QVNPhoneGate::done()
{
    // Emptied before the signal, so the action cannot be run twice. A sheetClosed() that follows
    // finds the sheet flag down and does nothing.
    std::function<void()> action = std::exchange(m_pending, nullptr);
    m_showSheet = false;
    Q_EMIT changed();
    if (action)
        runAfterSheet(std::move(action));
}

QCoro::Task<> QVNPhoneGate::runAfterSheet(std::function<void()> action)
{
    // No member is used after the pause, so the action runs even if the gate has gone by then;
    // what it captures must allow for that.
    const ViewPacing pacing = m_pacing;
    auto pausing = pacing.pause(afterSheet);
    co_await pausing;
    action();
}

void QVNPhoneGate::sheetClosed()
{
    if (!m_showSheet)
        return;
    m_pending = nullptr;
    m_showSheet = false;
    Q_EMIT changed();
}

void QVNPhoneGate::alertClosed()
{
    m_showWaiting = false;
    Q_EMIT changed();
}

} // namespace tavrin::quillon
