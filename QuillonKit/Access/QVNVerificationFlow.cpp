/*
 * Leads the tester from a first check through invite and phone confirmation to a final step or to
 * closing. advance() settles the sign-in and picks the next step, and finish() refreshes the
 * access and turns the status into the closing step. Both carry a run number and, after each
 * suspension, stop if the flow is gone or the run is no longer current. Runs numbered 0 come from
 * the tester's own progress, not from the view appearing.
 */
#include "QuillonKit/Access/QVNVerificationFlow.h"

#include <QPointer>

namespace tavrin::quillon {

QVNVerificationFlow::QVNVerificationFlow(KitViewCalls calls, QObject* parent)
    : QObject(parent), m_calls(std::move(calls))
{
}

void QVNVerificationFlow::appeared()
{
    // Each appearance gets a new number: the first is 1, disappearing moves the counter to 2, and
    // the next is 3, so a check left over from the first cannot pass for the new one.
    m_appearance = ++m_lastAppearance;
    // A view that returns at a later step stays there; just an unfinished check starts over.
    if (m_step == Step::checking)
        advance(m_appearance);
}

void QVNVerificationFlow::disappeared()
{
    m_appearance = 0;
    ++m_lastAppearance;
}

void QVNVerificationFlow::onboardingFinished(bool signedIn)
{
    if (!signedIn) {
        close();
        return;
    }
    setStep(Step::checking);
    // Not tied to the view's appearance.
    advance(0);
}

void QVNVerificationFlow::phoneDone()
{
    finish(0);
}

void QVNVerificationFlow::phoneCancelled()
{
    close();
}

void QVNVerificationFlow::acknowledge()
{
    close();
}

QCoro::Task<> QVNVerificationFlow::advance(quint64 run)
{
    QPointer<QVNVerificationFlow> self(this);
    if (!m_calls.hasKit()) {
        close();
        co_return;
    }
    // Awaited before the first question, so a sign-in still under way is counted.
    auto settling = m_calls.settleSignIn();
    co_await settling;
    if (!self || !current(run))
        co_return;
    auto asking = m_calls.isSignedIn();
    bool signedIn = co_await asking;
    if (!self || !current(run))
        co_return;
    if (!signedIn) {
        auto reading = m_calls.savedTesterCode();
        const std::optional<QString> saved = co_await reading;
        if (!self || !current(run))
            co_return;
        if (saved) {
            auto signing = m_calls.loginAnonymous(*saved);
            // The result is not used here; isSignedIn() is asked again below and decides, whether
            // or not a code was saved.
            co_await signing;
            if (!self || !current(run))
                co_return;
        }
        auto again = m_calls.isSignedIn();
        signedIn = co_await again;
        if (!self || !current(run))
            co_return;
    }
    if (!signedIn) {
        setStep(Step::invite);
        co_return;
    }
    auto checking = m_calls.phoneStatus(true);
    const QVNPhoneStatus status = co_await checking;
    if (!self || !current(run))
        co_return;
    // Just this status needs the phone step. The others, unknown included, are sorted out by
    // finish().
    if (status == QVNPhoneStatus::required) {
        setStep(Step::phone);
        co_return;
    }
    auto finishing = finish(run);
    co_await finishing;
}

QCoro::Task<> QVNVerificationFlow::finish(quint64 run)
{
    QPointer<QVNVerificationFlow> self(this);
    if (!m_calls.hasKit()) {
        close();
        co_return;
    }
    // Refreshed before the status is read, so that the access is renewed by the time a step shows
    // or closed() reports it.
    auto refreshing = m_calls.refreshAccess(true);
    co_await refreshing;
    if (!self || !current(run))
        co_return;
    auto checking = m_calls.phoneStatus(false);
    const QVNPhoneStatus status = co_await checking;
    if (!self || !current(run))
        co_return;
    switch (status) {
    case QVNPhoneStatus::verified:
        setStep(Step::ready);
        break;
    case QVNPhoneStatus::awaitingApproval:
        setStep(Step::waiting);
        break;
    case QVNPhoneStatus::unknown:
        setStep(Step::offline);
        break;
    // The phone step is already behind the tester or was not called for, so the flow closes
    // instead of opening it again.
    case QVNPhoneStatus::required:
        close();
        break;
    }
}

void QVNVerificationFlow::setStep(Step step)
{
    // Setting the same step again sends no signal, so observers hear of real changes.
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void QVNVerificationFlow::close()
{
    Q_EMIT closed(m_calls.currentAccess());
}

} // namespace tavrin::quillon
