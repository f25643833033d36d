/*
 * Starts one kit on demand and takes each report through storing, the access check, the send and,
 * where it may not go, the withdrawal. The start's state lies in three members: m_starting holds
 * back a second start, m_booting is the kit whose session is still opening, and m_sdk is the kit
 * the other methods use. Work on a running kit is handed to the kit's thread and awaited, so other
 * calls can come in between. Methods therefore copy the shared pointer before they wait, and
 * stop() can clear m_sdk without taking the kit from under them.
 */
#include "Tavrin/Beta/QuillonKitService.h"

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Crash/CrashHandler.h"
#include "QuillonKit/ErrorText.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/Live/DefaultSnapshotProvider.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "Tavrin/Beta/BetaLog.h"
#include "Tavrin/Beta/BetaSettings.h"

#include <QCoro/QCoroSignal>

namespace tavrin {

using quillon::AttachmentInput;
using quillon::BugReportInput;
using quillon::onKitThread;
using quillon::QuillonKit;
using quillon::QVNAccess;
using quillon::QVNPhoneStatus;

namespace {

constexpr char16_t screenshotName[] = u"screenshot.png";

BugReportInput feedbackInput(QString title, QString description, QString screen)
{
    BugReportInput input;
    input.title = std::move(title);
    input.description = std::move(description);
    input.currentScreen = std::move(screen);
    input.type = quillon::BugReportType::generalFeedback;
    input.severity = quillon::BugSeverity::medium;
    input.category = quillon::BugCategory::functional;
    return input;
}

std::vector<AttachmentInput> screenshotAttachment(const std::optional<QByteArray>& png)
{
    // A missing picture and an empty one are treated alike: the report is filed as text only,
    // without a zero-byte attachment.
    if (!png || png->isEmpty())
        return {};
    return {AttachmentInput{QString::fromUtf16(screenshotName), quillon::AttachmentFileType::screenshot,
                            QStringLiteral("image/png"), *png}};
}

QCoro::Task<QVNAccess> refreshedAccess(std::shared_ptr<QuillonKit> kit)
{
    // The lambda holds its own reference, so the kit lives until the answer is there even if
    // stop() drops the service's pointer meanwhile.
    auto asking = quillon::onKitThread([kit]() { return kit->session().refreshAccess(true); });
    co_return co_await asking;
}

QCoro::Task<QVNPhoneStatus> storedPhoneStatus(std::shared_ptr<QuillonKit> kit)
{
    auto asking = quillon::onKitThread([kit]() { return kit->session().phoneStatus(false); });
    co_return co_await asking;
}

} // namespace

QuillonKitService::Boot QuillonKitService::systemBoot()
{
    // The lambda captures nothing, so the coroutine relies only on its parameters. The
    // configuration is its own copy, while the context is a reference and must outlive the run;
    // the service passes its own member.
    return [](quillon::QuillonKitConfig config,
              quillon::QVNKitContext& context) -> QCoro::Task<std::shared_ptr<QuillonKit>> {
        QuillonKit::Parts parts;
        parts.useContext(context);
        parts.transport = std::make_shared<quillon::URLSessionTransport>();
        parts.snapshots = std::make_shared<quillon::DefaultSnapshotProvider>();
        auto starting = QuillonKit::initialize(std::move(config), std::move(parts), buildChannel());
        co_return co_await starting;
    };
}

quillon::QVNChannel QuillonKitService::buildChannel()
{
    // A channel text that cannot be read counts as the store, where the kit declines to start. A
    // mistyped build setting thus leaves the testing off instead of turning it on.
    return quillon::channel::fromString(QStringLiteral(TAVRIN_QVN_CHANNEL)).value_or(quillon::QVNChannel::store);
}

// The context is built from the member m_settings, not from the parameter, which has been moved
// from by then. This needs m_settings declared before m_context in the class, since members are
// initialized in that order.
QuillonKitService::QuillonKitService(Defaults settings, Boot boot, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_context(m_settings), m_boot(std::move(boot))
{
}

QuillonKitService::~QuillonKitService() = default;

QuillonKitService& QuillonKitService::shared()
{
    // Made once and not deleted, so no destructor runs at exit. Ending the testing session is left
    // to stop().
    static auto* service = new QuillonKitService(Defaults::standard());
    return *service;
}

void QuillonKitService::rememberTester()
{
    betaSettings::rememberTester(m_settings);
}

bool QuillonKitService::switchOn(const char16_t* key) const
{
    // Asks the settings on each call and keeps no answer, with off as the fallback.
    return m_settings.value(QString::fromUtf16(key)).toBool(false);
}

// Its end says only that a start has run, not that it gave a kit, so callers look at m_sdk
// afterwards.
QCoro::Task<> QuillonKitService::start()
{
    if (m_sdk)
        co_return;
    // A caller that comes during a start waits for its signal. If access() and reportBug() both
    // come while the first start runs, one kit is made and both go on with it.
    if (m_starting) {
        auto ended = qCoro(this, &QuillonKitService::startEnded);
        co_await ended;
        co_return;
    }
    // Set before the first wait; otherwise a call arriving while boot() is suspended would make a
    // second kit.
    m_starting = true;
    auto booting = boot();
    co_await booting;
    // Cleared before the signal: a waiter that wakes and calls start() again after a failed boot
    // must be able to begin a new one, not wait for a signal already given.
    m_starting = false;
    Q_EMIT startEnded();
}

QCoro::Task<> QuillonKitService::resumeForTester()
{
    const BetaSettings settings = BetaSettings::read(m_settings);
    if (!settings.betaTester || !settings.hasService())
        co_return;
    qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] tester signed in: starting the kit for its outbox");
    auto starting = start();
    co_await starting;
}

QCoro::Task<> QuillonKitService::boot()
{
    if (m_sdk)
        co_return;
    const BetaSettings settings = BetaSettings::read(m_settings);
    std::shared_ptr<QuillonKit> kit;
    try {
        auto creating = m_boot(settings.kitConfig(), m_context);
        kit = co_await creating;
    } catch (...) {
        qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] init/start failed (non-fatal): ")
                + quillon::errorText(std::current_exception());
        // m_sdk stays empty, so the next call of start() tries again.
        co_return;
    }
    if (!kit) {
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] SDK stays off (no project or not this Mac)");
        co_return;
    }
    // Kept apart from m_sdk while the session opens: stop() can reach the kit to release it, but
    // the other methods do not yet take it for a started one.
    m_booting = kit;
    try {
        auto opening = quillon::onKitThread([kit]() -> QCoro::Task<> {
            auto session = kit->session().startSession();
            co_await session;
        });
        co_await opening;
    } catch (...) {
        // Offline: the kit stays, its reports wait in the outbox for a session.
        qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] init/start failed (non-fatal): ")
                + quillon::errorText(std::current_exception());
    }
    // Nothing is awaited from here until m_sdk is set, so no other call on this thread can find
    // the kit in neither member.
    m_booting.reset();
    // The crash handler goes in only with the developer's switch on and a log path for the
    // project. It does not depend on whether the session opened.
    if (switchOn(BetaSettings::developerLiveLinkKey)) {
        const QString projectId = settings.projectId;
        if (const auto log = quillon::crashhandler::defaultLogPath(projectId))
            quillon::crashhandler::install(*log);
    }
    // Set even when the session failed to open, so that reports can still be stored.
    m_sdk = kit;
    auto reading = quillon::onKitThread(
        [kit]() -> QCoro::Task<std::optional<QString>> { co_return kit->session().currentSessionId(); });
    const std::optional<QString> session = co_await reading;
    qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] session started: ") + session.value_or(QStringLiteral("?"));
}

QCoro::Task<QVNAccess> QuillonKitService::access(bool force)
{
    // Either switch is enough to go on. With both off, access(false) answers hidden and starts
    // nothing, while access(true) starts the kit and asks it.
    if (!force && !switchOn(BetaSettings::developerLiveLinkKey) && !switchOn(BetaSettings::betaTesterKey))
        co_return QVNAccess::hidden;
    if (!m_sdk) {
        auto starting = start();
        co_await starting;
    }
    const std::shared_ptr<QuillonKit> kit = m_sdk;
    if (!kit)
        co_return QVNAccess::hidden;
    auto asking = refreshedAccess(kit);
    co_return co_await asking;
}

QCoro::Task<bool> QuillonKitService::prepareVerification()
{
    if (!m_sdk) {
        auto starting = start();
        co_await starting;
    }
    // True says that a kit is there, not that its session opened or that the user is approved.
    co_return m_sdk != nullptr;
}

QCoro::Task<ReportResult> QuillonKitService::reportBug(QString title, QString description, QString screen,
                                                       std::optional<QByteArray> screenshotPNG,
                                                       std::function<void()> onStored)
{
    if (!m_sdk) {
        auto starting = start();
        co_await starting;
    }
    const std::shared_ptr<QuillonKit> kit = m_sdk;
    if (!kit) {
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] reportBug skipped — SDK not initialized");
        co_return ReportResult{ReportResult::Kind::unavailable, {}};
    }
    // Stored first, with its screenshot: from here on a quit, a dead network or a silent service
    // loses nothing, and the direct send and any later one are the same row under one key.
    auto storing = fileDurably(kit, feedbackInput(std::move(title), std::move(description), std::move(screen)),
                               screenshotAttachment(screenshotPNG));
    const QString localId = co_await storing;
    auto reading = onKitThread(
        [kit, localId]() -> QCoro::Task<quillon::OutboxFate> { co_return kit->reports().reportFate(localId); });
    const quillon::OutboxFate stored = co_await reading;
    // A row the store refused lives in memory only: it is not said to be saved, and deliver() never
    // answers it queued.
    if (stored.kind != quillon::OutboxFate::Kind::notStored && onStored)
        onStored();
    // Access is asked afresh for each report, since an approval seen earlier may have been
    // withdrawn.
    auto checking = refreshedAccess(kit);
    const QVNAccess accessNow = co_await checking;
    if (accessNow != QVNAccess::ready) {
        // Not decided (no token, no answer): the report waits; only a decided gate refuses.
        auto asking = storedPhoneStatus(kit);
        const QVNPhoneStatus status = co_await asking;
        if (status != QVNPhoneStatus::unknown) {
            auto withdrawing = withdraw(kit, localId);
            const quillon::OutboxFate fate = co_await withdrawing;
            // The kit's own drain may have sent it meanwhile: then it went, whatever the gate says now.
            if (const std::optional<ReportResult> sent = whenSent(fate, localId))
                co_return *sent;
            co_return ReportResult{ReportResult::Kind::refused,
                                   quillon::phoneStatuses::awaitingApprovalMessage(quillon::QVNL10n::isGerman())};
        }
    }
    // Reached with access ready or with the gate undecided. With no network and the phone status
    // unknown, the pass leaves the row waiting and the result is queued.
    auto sending = deliver(kit, localId);
    co_return co_await sending;
}

QCoro::Task<QString> QuillonKitService::fileDurably(std::shared_ptr<QuillonKit> kit, BugReportInput input,
                                                    std::vector<AttachmentInput> attachments)
{
    auto filing = onKitThread(
        [kit, input = std::move(input), attachments = std::move(attachments)]() -> QCoro::Task<QString> {
            auto queueing = kit->reports().submitBugReportDurable(input, attachments);
            const QString localId = co_await queueing;
            qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] feedback filed: ") + localId;
            // This id is the one handle on the report from here on: its fate is looked up and its
            // withdrawal is made by it.
            co_return localId;
        });
    co_return co_await filing;
}

QCoro::Task<ReportResult> QuillonKitService::deliver(std::shared_ptr<QuillonKit> kit, QString localId)
{
    auto sending = onKitThread([kit, localId]() -> QCoro::Task<quillon::OutboxFate> {
        // The pass is for the outbox as a whole and names no row, so this report's own fate is
        // read after it.
        auto flushing = kit->reports().flushOutbox();
        co_await flushing;
        co_return kit->reports().reportFate(localId);
    });
    const quillon::OutboxFate fate = co_await sending;
    using Fate = quillon::OutboxFate::Kind;
    if (const std::optional<ReportResult> sent = whenSent(fate, localId))
        co_return *sent;
    // Answered before the withdrawal below, which would take back the very row the user is told is
    // queued.
    if (fate.kind == Fate::waiting)
        co_return ReportResult{ReportResult::Kind::queued, {}};
    // What was told "not sent" must never go later; a send under way may yet take it.
    auto withdrawing = withdraw(kit, localId);
    const quillon::OutboxFate withdrawn = co_await withdrawing;
    // Asked a second time because the fate can change in between: rejected after the pass, but
    // delivered by another send before the withdrawal, is answered as sent.
    if (const std::optional<ReportResult> sent = whenSent(withdrawn, localId))
        co_return *sent;
    // The reason comes from the fate before the withdrawal, not from what the withdrawal returned.
    // A refusal that names no gate gets the text for a missing phone verification.
    if (fate.kind == Fate::refused)
        co_return ReportResult{ReportResult::Kind::refused,
                               quillon::gateErrors::message(fate.gate.value_or(quillon::QVNGateError::phoneRequired),
                                                            quillon::QVNL10n::isGerman())};
    qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] feedback not sent: ") + localId + QStringLiteral(", ")
            + fate.whyNotSent(false);
    // What is left here is a report the service rejected or one the store did not take.
    co_return notSent(fate);
}

std::optional<ReportResult> QuillonKitService::whenSent(const quillon::OutboxFate& fate, const QString& localId)
{
    // An empty result means not gone so far, which covers a waiting row as well as a failed one,
    // so callers must still tell those apart. Without a default case, a compiler can warn when a
    // new kind is added.
    switch (fate.kind) {
    case quillon::OutboxFate::Kind::delivered:
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] feedback sent: ") + localId;
        return ReportResult{ReportResult::Kind::sent, {}};
    case quillon::OutboxFate::Kind::partlyDelivered:
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] feedback sent, its screenshot waits in the outbox: ")
                + localId;
        return ReportResult{ReportResult::Kind::sentWithoutScreenshot, {}};
    case quillon::OutboxFate::Kind::waiting:
    case quillon::OutboxFate::Kind::refused:
    case quillon::OutboxFate::Kind::rejected:
    case quillon::OutboxFate::Kind::notStored:
        break;
    }
    return std::nullopt;
}

ReportResult QuillonKitService::notSent(const quillon::OutboxFate& fate)
{
    return ReportResult{ReportResult::Kind::notSent, fate.whyNotSent(false)};
}

QCoro::Task<quillon::OutboxFate> QuillonKitService::withdraw(std::shared_ptr<QuillonKit> kit, QString localId)
{
    // A send under way may win over the withdrawal, so callers pass the returned fate to
    // whenSent() before they tell the user anything went wrong.
    auto withdrawing = onKitThread([kit, localId]() { return kit->reports().withdrawReport(localId); });
    co_return co_await withdrawing;
}

void QuillonKitService::trackError(const QString& message)
{
    const std::shared_ptr<QuillonKit> kit = m_sdk;
    if (!kit || !switchOn(BetaSettings::developerLiveLinkKey))
        return;
    // Posted and not awaited: the caller goes on at once and hears nothing of the outcome. The
    // lambda owns copies of the kit pointer and the message.
    quillon::kitThread().post([kit, message] { kit->reports().trackError(message, std::nullopt); });
}

QCoro::Task<> QuillonKitService::stop()
{
    // A start still opening its session has none to end: its kit is released, which ends its
    // exchanges with the service and so the start, instead of the quit waiting for the service.
    if (const std::shared_ptr<QuillonKit> booting = m_booting) {
        auto releasing = quillon::onKitThread([booting]() -> QCoro::Task<> {
            booting->lifecycle().release();
            co_return;
        });
        co_await releasing;
    }
    // Needed even after the release above, because boot() runs on once its session attempt ends
    // and still sets m_sdk. Taking the pointer earlier would leave that kit behind, running.
    if (m_starting) {
        auto ended = qCoro(this, &QuillonKitService::startEnded);
        co_await ended;
    }
    // Taken and cleared in one step before the next wait, so a second stop() meanwhile finds no
    // kit and returns.
    const std::shared_ptr<QuillonKit> kit = std::exchange(m_sdk, nullptr);
    if (!kit)
        co_return;
    auto detaching = quillon::onKitThread([kit]() -> QCoro::Task<> {
        // The detach comes before the release, since the release ends the kit's exchanges with the
        // service and the session's end would have no way out.
        auto detached = kit->lifecycle().onAppDetached();
        co_await detached;
        kit->lifecycle().release();
        // Released, the start-up ends at once; one left waiting when the kit's thread ends would
        // keep the kit for good. Bounded: the quit waits for none of it long.
        auto bootstrap = kit->lifecycle().awaitBootstrap(std::chrono::milliseconds(1000));
        if (!co_await bootstrap)
            qCWarning(lcBeta) << "the kit's start-up did not end on its release";
    });
    co_await detaching;
    qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] session ended (lifecycle_flush)");
}

void QuillonKitService::setLiveState(std::function<QJsonValue()> state)
{
    // Set on the kit's class and not on one kit, so it can be given before a start has made any.
    quillon::QuillonKit::setLiveStateProvider(std::move(state));
}

} // namespace tavrin
