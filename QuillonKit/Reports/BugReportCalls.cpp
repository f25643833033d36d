#include "QuillonKit/Reports/BugReportCalls.h"

#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/Outbox/OutboxFate.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"

namespace tavrin::quillon {

namespace {

QCoro::Task<std::optional<QString>> screenName(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return std::nullopt;
    auto asking = onKitThread(
        [kit]() -> QCoro::Task<std::optional<QString>> { co_return kit->reports().trail().currentScreenName(); });
    co_return co_await asking;
}

QCoro::Task<std::optional<QByteArray>> capturedNetworkLog(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return std::nullopt;
    auto asking = onKitThread([kit]() -> QCoro::Task<std::optional<QByteArray>> {
        co_return NetworkCaptureService::logJson(kit->reports().networkCapture().snapshot());
    });
    co_return co_await asking;
}

QCoro::Task<QVNBugReportOutcome> queueThenSend(std::shared_ptr<QuillonKit> kit, BugReportInput input,
                                               std::vector<AttachmentInput> attachments)
{
    if (!kit)
        co_return QVNBugReportOutcome{};
    auto sending = onKitThread([kit, input = std::move(input),
                                attachments = std::move(attachments)]() mutable -> QCoro::Task<QVNBugReportOutcome> {
        QString localId;
        try {
            auto queueing = kit->reports().submitBugReportDurable(std::move(input), std::move(attachments));
            localId = co_await queueing;
        } catch (const std::exception& error) {
            qCWarning(lcKitClient) << "the bug report was not queued:" << error.what();
            co_return QVNBugReportOutcome{};
        }
        auto flushing = kit->reports().flushOutbox();
        co_await flushing;
        // A row the store refused lives in memory only: the tester hears it failed, so it must
        // never go later (a send of it under way is waited for, and then it went).
        if (kit->reports().reportFate(localId).kind == OutboxFate::Kind::notStored) {
            auto withdrawing = kit->reports().withdrawReport(localId);
            co_await withdrawing;
        }
        co_return QVNBugReportOutcome::of(kit->reports().bugReportStatus(localId),
                                          kit->reports().bugReportGateError(localId));
    });
    co_return co_await sending;
}

} // namespace

BugReportCalls BugReportCalls::live(QVNKitContext& context)
{
    const KitSource kits = context.kitSource();
    BugReportCalls calls;
    calls.access = &context.access();
    calls.hasKit = [kits] { return kits() != nullptr; };
    calls.currentScreenName = [kits] { return screenName(kits()); };
    calls.networkLog = [kits] { return capturedNetworkLog(kits()); };
    calls.queueAndSend = [kits](BugReportInput input, std::vector<AttachmentInput> attachments) {
        return queueThenSend(kits(), std::move(input), std::move(attachments));
    };
    return calls;
}

} // namespace tavrin::quillon
