/*
 * Asks for an app link and then polls the tester's status on the GUI thread, with coroutines that
 * may outlive the model. After each suspension they test a QPointer before touching members.
 * Stopping a poll means raising m_pollRun: the loop compares its own number after each pause and
 * check and ends by itself.
 */
#include "QuillonKit/Access/QVNAppLinkModel.h"

#include "QuillonKit/Access/PhoneConfirmTexts.h"

#include <QPointer>

namespace tavrin::quillon {

QVNAppLinkModel::QVNAppLinkModel(KitViewCalls calls, ViewPacing pacing, QObject* parent)
    : QObject(parent), m_calls(std::move(calls)), m_pacing(std::move(pacing))
{
}

QCoro::Task<std::optional<QVNAppLink>> QVNAppLinkModel::makeLink()
{
    if (m_busy || m_closed)
        co_return std::nullopt;
    QPointer<QVNAppLinkModel> self(this);
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<QVNAppLink> link;
    bool failed = false;
    try {
        auto asking = m_calls.createLink();
        link = co_await asking;
    } catch (...) {
        // Whatever failed, the tester sees the same text; the kit has logged the cause.
        failed = true;
    }
    if (!self)
        co_return std::nullopt;
    // Cleared and signalled even when the model was closed meanwhile; just the link is withheld in
    // that case.
    m_busy = false;
    if (failed)
        m_error = phoneConfirmTexts::linkFailure();
    Q_EMIT changed();
    if (m_closed)
        co_return std::nullopt;
    co_return link;
}

void QVNAppLinkModel::startWaiting()
{
    if (m_closed)
        return;
    stopPolling();
    setStep(Step::waiting);
    // The task is dropped on purpose of running on: a QCoro task starts at once and continues
    // without its handle. The number passed is the one stopPolling() has just raised, so an
    // earlier loop no longer matches.
    poll(m_pollRun, m_pacing.now() + std::chrono::milliseconds(timeout).count());
}

QCoro::Task<> QVNAppLinkModel::poll(quint64 run, qint64 deadline)
{
    QPointer<QVNAppLinkModel> self(this);
    // The pacing outlives a released model until the loop notices.
    const ViewPacing pacing = m_pacing;
    // Pauses before each check, so the first comes about 2 seconds after the start, and 900
    // seconds leave room for about 450 checks.
    while (pacing.now() < deadline) {
        auto pausing = pacing.pause(interval);
        co_await pausing;
        if (!self || self->m_pollRun != run)
            co_return;
        auto checking = self->check();
        co_await checking;
        if (!self || self->m_pollRun != run)
            co_return;
    }
    if (self && self->m_pollRun == run)
        self->timedOut();
}

QCoro::Task<> QVNAppLinkModel::check()
{
    if (m_step != Step::waiting || m_closed || m_checking)
        co_return;
    QPointer<QVNAppLinkModel> self(this);
    m_checking = true;
    auto asking = m_calls.linkStatus();
    const QVNPhoneStatus status = co_await asking;
    if (!self)
        co_return;
    m_checking = false;
    // The wait may have timed out or been closed while the answer was on its way; such an answer
    // is dropped.
    if (m_step != Step::waiting || m_closed)
        co_return;
    // The statuses required and unknown match neither branch, so the wait goes on until the next
    // check or the deadline.
    if (status == QVNPhoneStatus::verified) {
        // Closed before the callback runs, so a later check returns early and cannot report
        // success twice.
        m_closed = true;
        stopPolling();
        m_onVerified();
    } else if (status == QVNPhoneStatus::awaitingApproval) {
        stopPolling();
        setStep(Step::awaitingApproval);
    }
}

void QVNAppLinkModel::timedOut()
{
    if (m_step != Step::waiting)
        return;
    // The error is set before the step, so the one changed() from setStep shows both.
    m_error = phoneConfirmTexts::timedOut();
    setStep(Step::start);
}

void QVNAppLinkModel::close()
{
    m_closed = true;
    stopPolling();
}

void QVNAppLinkModel::setStep(Step step)
{
    m_step = step;
    Q_EMIT changed();
}

} // namespace tavrin::quillon
