/*
 * Carries each view call from the caller's thread to the kit's thread and back. live() binds a kit
 * source into closures; each closure starts a coroutine that looks up the running kit, holds it by
 * shared pointer and hands the work to onKitThread. The filing paths first store a report under a
 * local id, then push it out and read its fate by that id, so the id must come from the queueing
 * step before anything else can run.
 */
#include "QuillonKit/Reports/FeedbackViewCalls.h"

#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/QuillonKitError.h"

namespace tavrin::quillon {

namespace {

// Each call takes the kit it found by value, so the kit outlives the call on its thread.

std::shared_ptr<QuillonKit> requireKit(const KitSource& kits)
{
    // The throw happens inside the calling coroutine, so a view meets it when it awaits the task,
    // not when it makes the call.
    auto kit = runningKit(kits);
    if (!kit)
        throw QuillonKitError::invalidHTTPResponse();
    return kit;
}

// Folds the outbox's outcome into the three fields a view reads. A waiting report leaves all of
// them at their defaults, which is how "still queued" is told. `reports` is a reference, so the
// caller has to hold the kit until this task finishes.
QCoro::Task<FeedbackFate> fateOf(QuillonKitReports& reports, QString localId)
{
    FeedbackFate fate;
    const OutboxFate outcome = reports.reportFate(localId);
    switch (outcome.kind) {
    case OutboxFate::Kind::delivered:
    case OutboxFate::Kind::partlyDelivered:
        fate.delivered = true;
        break;
    case OutboxFate::Kind::refused:
        fate.refused = outcome.gate;
        break;
    case OutboxFate::Kind::rejected:
    case OutboxFate::Kind::notStored: {
        // Withdrawing comes before the answer, since a row left in the queue could still go out
        // after the tester heard it was not sent. If the withdrawal finds the row delivered, that
        // wins; otherwise the first outcome is reported, as it holds the reason.
        auto withdrawing = reports.withdrawReport(localId);
        const OutboxFate after = co_await withdrawing;
        // A send under way may have taken it after all.
        if (after.kind == OutboxFate::Kind::delivered || after.kind == OutboxFate::Kind::partlyDelivered)
            fate.delivered = true;
        else
            fate.notSent = outcome;
        break;
    }
    case OutboxFate::Kind::waiting:
        break;
    }
    co_return fate;
}

QCoro::Task<FeedbackFate> sendOnKit(std::shared_ptr<QuillonKit> kit, QString localId)
{
    // The flush must finish before the fate is read, or a report about to go would be told as
    // waiting.
    auto flushing = kit->reports().flushOutbox();
    co_await flushing;
    auto reading = fateOf(kit->reports(), localId);
    co_return co_await reading;
}

// Stored first, then told, then sent: the tester hears it is saved while a silent service is
// still being waited for.
QCoro::Task<FeedbackFate> file(KitSource kits, QString title, QString details, std::function<void()> onStored)
{
    auto kit = requireKit(kits);
    auto queueing = onKitThread([kit, title, details]() { return kit->reports().queueFeedback(title, details); });
    const QString localId = co_await queueing;
    if (onStored)
        onStored();
    auto sending = onKitThread([kit, localId]() { return sendOnKit(kit, localId); });
    co_return co_await sending;
}

QCoro::Task<std::optional<SessionSnapshot>> snapshot(KitSource kits)
{
    auto kit = runningKit(kits);
    if (!kit)
        co_return std::nullopt;
    // The captured kit lives in the closure and not in the coroutine's frame. The body reads it
    // without suspending first; an await added before that read would need the kit passed as a
    // parameter.
    auto asking = onKitThread(
        [kit]() -> QCoro::Task<std::optional<SessionSnapshot>> { co_return kit->reports().sessionSnapshot(); });
    co_return co_await asking;
}

QCoro::Task<> sendDemand(std::shared_ptr<QuillonKit> kit, const SessionEnd& end)
{
    // The demand signal takes three plain answers, so one gap drops the whole set: yes, maybe and
    // an absent third sends nothing, not even the comment.
    if (!end.wouldUse || !end.wouldPay || !end.wouldRecommend)
        co_return;
    try {
        auto signal = kit->reports().submitDemandSignal(*end.wouldUse, *end.wouldPay, *end.wouldRecommend,
                                                        end.demandComment, std::nullopt);
        co_await signal;
    } catch (const std::exception& error) {
        // A failure is only logged, so that endOnKit goes on to flush and end the session.
        qCInfo(lcKitClient) << "the demand answers were not sent:" << error.what();
    }
}

QCoro::Task<FeedbackFate> endOnKit(std::shared_ptr<QuillonKit> kit, SessionEnd end)
{
    auto filing = kit->reports().submitSessionFeedback(end.feedback);
    const QString localId = co_await filing;
    auto reading = fateOf(kit->reports(), localId);
    // The fate is fixed here, before the later steps, so a demand signal or session end that fails
    // cannot change what the tester is told about the questionnaire.
    const FeedbackFate fate = co_await reading;
    auto demand = sendDemand(kit, end);
    co_await demand;
    auto flushing = kit->reports().flushBuffers();
    co_await flushing;
    // Both totals are read before endSession, which takes them as arguments.
    const qint64 bugs = kit->reports().sessionSnapshot().bugsReported;
    const qint64 seconds = kit->session().foregroundSeconds();
    try {
        auto ending = kit->session().endSession(EndSessionReason::completed, bugs, std::nullopt, seconds);
        co_await ending;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on the service:" << error.what();
    }
    co_return fate;
}

QCoro::Task<FeedbackFate> endTesting(KitSource kits, SessionEnd end)
{
    auto kit = requireKit(kits);
    auto ending = onKitThread([kit, end]() { return endOnKit(kit, end); });
    co_return co_await ending;
}

QCoro::Task<VoiceBugExtractResponse> extract(KitSource kits, QByteArray audio, std::optional<QString> language,
                                             QString preClassification)
{
    auto kit = requireKit(kits);
    // Encoding runs on the caller's thread, before the hop, and makes the audio about a third
    // larger: 3,000 bytes become 4,000 characters.
    const QString base64 = QString::fromLatin1(audio.toBase64());
    auto asking = onKitThread([kit, base64, language, preClassification]() {
        return kit->reports().voiceExtractBugFields(base64, QStringLiteral("audio/mp4"), language, std::nullopt,
                                                    preClassification);
    });
    co_return co_await asking;
}

QCoro::Task<VoiceBugExtractResponse> draft(KitSource kits, QVNQuickAction action, QByteArray screenshotPNG,
                                           std::optional<QString> language)
{
    auto kit = requireKit(kits);
    auto asking = onKitThread([kit, action, screenshotPNG, language]() {
        return kit->reports().quickDraftBug(action, screenshotPNG, std::nullopt, language);
    });
    co_return co_await asking;
}

} // namespace

FeedbackViewCalls FeedbackViewCalls::live(QVNKitContext& context)
{
    // The closures keep the source and not a kit, so each call looks the kit up afresh and one
    // that stopped since live() is not kept alive by the views.
    const KitSource kits = context.kitSource();
    FeedbackViewCalls calls;
    calls.access = &context.access();
    calls.hasKit = [kits] { return kits() != nullptr; };
    calls.fileFeedback = [kits](QString title, QString details, std::function<void()> onStored) {
        return file(kits, std::move(title), std::move(details), std::move(onStored));
    };
    calls.sessionSnapshot = [kits] { return snapshot(kits); };
    calls.endSession = [kits](SessionEnd end) { return endTesting(kits, std::move(end)); };
    calls.extractVoice = [kits](QByteArray audio, std::optional<QString> language, QString preClassification) {
        return extract(kits, std::move(audio), std::move(language), std::move(preClassification));
    };
    calls.quickDraft = [kits](QVNQuickAction action, QByteArray png, std::optional<QString> language) {
        return draft(kits, action, std::move(png), std::move(language));
    };
    return calls;
}

} // namespace tavrin::quillon
