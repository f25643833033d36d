// The reports' durable delivery: the outbox passes and the sending of each row.

#include "QuillonKit/QuillonKitReports.h"

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/KitShared.h"
#include "QuillonKit/QuillonKitSession.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Outbox/OutboxDeferral.h"
#include "QuillonKit/Outbox/OutboxSend.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Storage/KitStorageOpening.h"
#include "QuillonKit/Storage/PersistedAuth.h"
#include "QuillonKit/Storage/PersistedPhone.h"
#include "QuillonKit/Storage/PersistedSession.h"
#include "QuillonKit/TokenExpiry.h"
#include "QuillonKit/Wire/AnonymousAuthResponse.h"
#include "QuillonKit/Wire/AppLinkBody.h"
#include "QuillonKit/Wire/BugReportResponse.h"
#include "QuillonKit/Wire/KitPath.h"
#include "QuillonKit/Wire/PhoneProfileResponse.h"
#include "QuillonKit/Wire/SessionEnvelope.h"

#include "common/RunOnIoPool.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QUuid>

#include <future>
#include <mutex>

namespace tavrin::quillon {

std::optional<OutboxItemStatus> QuillonKitReports::bugReportStatus(const QString& localId)
{
    return m_shared.outbox().status(localId);
}

std::optional<QVNGateError> QuillonKitReports::bugReportGateError(const QString& localId)
{
    return m_shared.outbox().gateError(localId);
}

OutboxFate QuillonKitReports::reportFate(const QString& localId)
{
    return m_shared.outbox().fate(localId);
}

// Asks the outbox to withdraw the report and, as long as it gives no answer, waits for the running
// pass and asks again. With no pass running, it returns the fate the outbox knows at that moment.
QCoro::Task<OutboxFate> QuillonKitReports::withdrawReport(QString localId)
{
    std::optional<OutboxFate> fate = m_shared.outbox().withdraw(localId);
    // Under way: marked, it leaves when its send fails; once the pass sending it has ended, the
    // outbox knows what became of it.
    while (!fate) {
        // A copy of the pointer, since the pass clears the member when it ends while this call
        // still waits on it.
        const auto running = m_drainFlight;
        if (!running) // only this kit's passes drain the outbox; the mark still holds
            co_return m_shared.outbox().fate(localId);
        auto ended = running->wait();
        co_await ended;
        fate = m_shared.outbox().withdraw(localId);
    }
    co_return *fate;
}

bool QuillonKitReports::hasReportWithoutSession()
{
    // One such report is enough to make flushOutbox start a session. A session id that is absent,
    // null, a number or empty counts as none; a payload that does not parse or is no object is
    // passed over.
    for (const OutboxRow& row : m_shared.outbox().rows()) {
        if (row.state != OutboxRowState::pending || row.type != u"bug_report")
            continue;
        try {
            const QJsonValue payload = json::parseValue(row.payload);
            const QJsonValue id = payload.toObject().value(QStringLiteral("sessionId"));
            if (payload.isObject() && !(id.isString() && !id.toString().isEmpty()))
                return true;
        } catch (const json::DecodeError&) {
        }
    }
    return false;
}

// Makes at most two passes: the second runs only when the first asks for a new sign-in and
// reauthenticate() succeeds, and its own result is not looked at. Failures are logged and not
// thrown, so callers can await this after queueing without losing the local id they return.
QCoro::Task<> QuillonKitReports::flushOutbox()
{
    try {
        auto ready = m_session.onTokenReady();
        co_await ready;
        if (m_session.quietUntilReport()) {
            // While the session is quiet, a pending row is what justifies signing in; without one
            // nothing is sent.
            const auto rows = m_shared.outbox().rows();
            if (std::none_of(rows.begin(), rows.end(),
                             [](const OutboxRow& row) { return row.state == OutboxRowState::pending; }))
                co_return;
            auto signIn = m_session.signInIfWaiting();
            co_await signIn;
        }
        if (!m_session.token())
            co_return;
        if (!m_session.currentSession() && hasReportWithoutSession()) {
            try {
                auto start = m_session.startSession();
                co_await start;
            } catch (const std::exception& error) {
                qCInfo(lcKitClient) << "no session for the queued reports:" << error.what();
            }
        }
        auto pass = drainOutboxOnce();
        if (co_await pass != Outbox::DrainResult::needsReauth)
            co_return;
        auto renewal = m_session.reauthenticate();
        if (!co_await renewal)
            co_return;
        auto again = drainOutboxOnce();
        co_await again;
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "the outbox was not drained:" << error.what();
    }
}

QCoro::Task<Outbox::DrainResult> QuillonKitReports::drainOutboxOnce()
{
    // A pass under way took its rows before this caller's came: this one waits for it and then
    // makes its own, so that a caller who asks after its row was queued finds it tried.
    while (const auto running = m_drainFlight) {
        // Looked at again after each wait, because another waiting caller may have resumed first
        // and begun its own pass.
        auto ended = running->wait();
        co_await ended;
    }
    // There is no wait between the check above and this, so two callers on the kit's thread cannot
    // both start a pass.
    const auto flight = std::make_shared<SharedFlight<bool>>(kitThread());
    m_drainFlight = flight;
    // Every row of this pass goes with the token and session of its start.
    const SendContext context{m_shared.config(), m_session.token(), m_session.currentSessionId()};
    // The pass owns a hold and a copy of the context, because it runs on a pool thread while this
    // coroutine is suspended.
    auto pass = [this, hold = m_shared.hold(), context] {
        return m_shared.outbox().drain([&](const OutboxRow& row) { sendRowFromPool(row, context); });
    };
    std::exception_ptr failure;
    Outbox::DrainResult result = Outbox::DrainResult::done;
    try {
        result = co_await runOnIoPool(std::move(pass));
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the waiters wake, so that they find the way free; done on failure too, or
    // they would wait for good. The failure goes to this caller alone.
    m_drainFlight.reset();
    flight->finish(true);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

// Must not be called on the kit's thread: the wait at the end would block the very thread that has
// to run the send.
void QuillonKitReports::sendRowFromPool(const OutboxRow& row, const SendContext& context)
{
    // The drain blocks its pool thread; the send itself runs on the kit's thread.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> sent = done->get_future();
    kitThread().post([this, hold = m_shared.hold(), row, context, done] {
        // The lambda captures nothing and gets everything as arguments, because a coroutine's
        // frame keeps its parameters but not the captures of a lambda that is gone by the time it
        // resumes.
        auto send = [](QuillonKitReports* reports, std::shared_ptr<void>, OutboxRow one, SendContext with,
                       std::shared_ptr<std::promise<void>> promise) -> QCoro::Task<> {
            try {
                auto task = reports->sendRow(std::move(one), std::move(with));
                co_await task;
                promise->set_value();
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        };
        send(this, hold, row, context, done);
    });
    // Rethrows what the send threw, so that the drain sees the failure on its own thread.
    sent.get();
}

QCoro::Task<> QuillonKitReports::sendRow(OutboxRow row, SendContext context)
{
    // A report the service took earlier only lacks attachments.
    if (row.reportId) {
        auto rest = sendAttachments(row, {}, context);
        co_await rest;
        co_return;
    }
    // Bug reports alone are handed the pass's session id, since one may have been queued with
    // none; other rows go as stored.
    const QByteArray payload = row.type == u"bug_report"
        ? outboxSend::payloadWithSession(row.payload, context.sessionId)
        : row.payload;
    std::exception_ptr failure;
    QByteArray answer;
    try {
        auto exchange = kitRequests::exchange(
            *m_shared.parts().transport, outboxSend::rowRequest(context.config, row, payload, context.accessToken));
        answer = co_await exchange;
    } catch (...) {
        // Kept and handled further down, because C++ allows no co_await inside a catch block.
        failure = std::current_exception();
    }
    if (failure) {
        // A 401 concerns the token and not the row, so it leaves as a deferral. A gate refusal is
        // first told to the session and then still thrown on to the drain.
        const std::optional<HttpAnswer> refused = httpAnswerOf(failure);
        if (refused && refused->statusCode == 401)
            throw OutboxDeferral(OutboxDeferral::Reason::unauthorized);
        if (gateErrors::from(failure)) {
            auto gate = m_session.onTesterGate();
            co_await gate;
        }
        std::rethrow_exception(failure);
    }
    if (row.attachments && !row.attachments->empty()) {
        auto attachments = sendAttachments(row, answer, context);
        co_await attachments;
    }
}

// Needs a row with attachments. The report's id comes from the row if an earlier send noted it,
// else from the answer; an unreadable answer ends the send without throwing, as the report itself
// has arrived.
QCoro::Task<> QuillonKitReports::sendAttachments(const OutboxRow& row, const QByteArray& answer,
                                                 const SendContext& context)
{
    QString reportId;
    if (row.reportId) {
        reportId = *row.reportId;
    } else {
        try {
            reportId = kitRequests::decodeAnswer<BugReportResponse>(answer).id;
        } catch (const json::DecodeError& error) {
            qCWarning(lcKitClient) << "a report was taken without a readable id; its attachments stay unsent:"
                                   << error.what();
            co_return;
        }
        // Noted before the first upload, so that a retry goes straight to the attachments and does
        // not post the report again.
        m_shared.outbox().noteReportId(row.localId, reportId);
    }
    // Each attachment keeps its own state: a failed one makes the row go again, with only the
    // attachments still missing, against the same report.
    std::exception_ptr firstFailure;
    const auto& attachments = *row.attachments;
    for (qsizetype index = 0; index < qsizetype(attachments.size()); ++index) {
        if (attachments[index].sent)
            continue;
        try {
            KitRequest request = outboxSend::attachmentRequest(context.config, reportId, attachments[index],
                                                               context.accessToken);
            auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
            co_await exchange;
            m_shared.outbox().noteAttachmentSent(row.localId, index);
        } catch (...) {
            // The loop goes on after a failure: of three attachments with the second failing, the
            // first and third are marked sent, and the next try uploads just the second.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

} // namespace tavrin::quillon
