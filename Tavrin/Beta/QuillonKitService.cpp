#include "Tavrin/Beta/QuillonKitService.h"

#include "QuillonKit/CrashHandler.h"
#include "QuillonKit/DefaultSnapshotProvider.h"
#include "QuillonKit/ErrorText.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNGateError.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/URLSessionTransport.h"
#include "Tavrin/Beta/BetaLog.h"
#include "Tavrin/Beta/BetaSettings.h"

#include <QCoro/QCoroSignal>

namespace tavrin {

using quillon::AttachmentInput;
using quillon::BugReportInput;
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
    if (!png || png->isEmpty())
        return {};
    return {AttachmentInput{QString::fromUtf16(screenshotName), quillon::AttachmentFileType::screenshot,
                            QStringLiteral("image/png"), *png}};
}

QCoro::Task<QVNAccess> refreshedAccess(std::shared_ptr<QuillonKit> kit)
{
    auto asking = quillon::onKitThread([kit]() { return kit->refreshAccess(true); });
    co_return co_await asking;
}

QCoro::Task<QVNPhoneStatus> storedPhoneStatus(std::shared_ptr<QuillonKit> kit)
{
    auto asking = quillon::onKitThread([kit]() { return kit->phoneStatus(false); });
    co_return co_await asking;
}

} // namespace

QuillonKitService::Boot QuillonKitService::systemBoot()
{
    return [](quillon::QuillonKitConfig config) -> QCoro::Task<std::shared_ptr<QuillonKit>> {
        QuillonKit::Parts parts;
        parts.transport = std::make_shared<quillon::URLSessionTransport>();
        parts.snapshots = std::make_shared<quillon::DefaultSnapshotProvider>();
        auto starting = QuillonKit::initialize(std::move(config), std::move(parts), buildChannel());
        co_return co_await starting;
    };
}

quillon::QVNChannel QuillonKitService::buildChannel()
{
    return quillon::channel::fromString(QStringLiteral(TAVRIN_QVN_CHANNEL)).value_or(quillon::QVNChannel::store);
}

QuillonKitService::QuillonKitService(Defaults settings, Boot boot, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_boot(std::move(boot))
{
}

QuillonKitService::~QuillonKitService() = default;

QuillonKitService& QuillonKitService::shared()
{
    static auto* service = new QuillonKitService(Defaults::standard());
    return *service;
}

void QuillonKitService::rememberTester()
{
    betaSettings::rememberTester(m_settings);
}

bool QuillonKitService::switchOn(const char16_t* key) const
{
    return m_settings.value(QString::fromUtf16(key)).toBool(false);
}

QCoro::Task<> QuillonKitService::start()
{
    if (m_sdk)
        co_return;
    if (m_starting) {
        auto ended = qCoro(this, &QuillonKitService::startEnded);
        co_await ended;
        co_return;
    }
    m_starting = true;
    auto booting = boot();
    co_await booting;
    m_starting = false;
    Q_EMIT startEnded();
}

QCoro::Task<> QuillonKitService::boot()
{
    if (m_sdk)
        co_return;
    const BetaSettings settings = BetaSettings::read(m_settings);
    std::shared_ptr<QuillonKit> kit;
    try {
        auto creating = m_boot(settings.kitConfig());
        kit = co_await creating;
    } catch (...) {
        qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] init/start failed (non-fatal): ")
                + quillon::errorText(std::current_exception());
        co_return;
    }
    if (!kit) {
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] SDK stays off (no project or not this Mac)");
        co_return;
    }
    try {
        auto opening = quillon::onKitThread([kit]() -> QCoro::Task<> {
            auto session = kit->startSession();
            co_await session;
        });
        co_await opening;
    } catch (...) {
        // Offline: the kit stays, its reports wait in the outbox for a session.
        qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] init/start failed (non-fatal): ")
                + quillon::errorText(std::current_exception());
    }
    if (switchOn(BetaSettings::developerLiveLinkKey)) {
        const QString projectId = settings.projectId;
        if (const auto log = quillon::crashhandler::defaultLogPath(projectId))
            quillon::crashhandler::install(*log);
    }
    m_sdk = kit;
    auto reading = quillon::onKitThread(
        [kit]() -> QCoro::Task<std::optional<QString>> { co_return kit->currentSessionId(); });
    const std::optional<QString> session = co_await reading;
    qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] session started: ") + session.value_or(QStringLiteral("?"));
}

QCoro::Task<QVNAccess> QuillonKitService::access(bool force)
{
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
    co_return m_sdk != nullptr;
}

QCoro::Task<ReportResult> QuillonKitService::reportBug(QString title, QString description, QString screen,
                                                       std::optional<QByteArray> screenshotPNG)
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
    BugReportInput input = feedbackInput(std::move(title), std::move(description), std::move(screen));
    auto checking = refreshedAccess(kit);
    const QVNAccess accessNow = co_await checking;
    if (accessNow != QVNAccess::ready) {
        // Not decided (no token, no answer): the report waits; only a decided gate refuses.
        auto reading = storedPhoneStatus(kit);
        const QVNPhoneStatus status = co_await reading;
        if (status == QVNPhoneStatus::unknown) {
            auto queueing = queue(kit, std::move(input), std::move(screenshotPNG));
            co_return co_await queueing;
        }
        co_return ReportResult{ReportResult::Kind::refused,
                               quillon::phoneStatuses::awaitingApprovalMessage(quillon::QVNL10n::isGerman())};
    }
    if (!screenshotPNG || screenshotPNG->isEmpty()) {
        auto queueing = queue(kit, std::move(input), std::nullopt);
        co_return co_await queueing;
    }
    std::exception_ptr failure;
    try {
        auto sending = quillon::onKitThread([kit, input, png = *screenshotPNG]() {
            return kit->submitBugReportWithScreenshot(input, png, QString::fromUtf16(screenshotName));
        });
        co_await sending;
        qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] feedback + screenshot sent");
        co_return ReportResult{ReportResult::Kind::sent, {}};
    } catch (...) {
        failure = std::current_exception();
    }
    if (const std::optional<quillon::QVNGateError> gate = quillon::gateErrors::from(failure))
        co_return ReportResult{ReportResult::Kind::refused,
                               quillon::gateErrors::message(*gate, quillon::QVNL10n::isGerman())};
    qCWarning(lcBeta).noquote() << QStringLiteral("[QVN] screenshot submit failed, queuing: ")
            + quillon::errorText(failure);
    auto queueing = queue(kit, std::move(input), std::move(screenshotPNG));
    co_return co_await queueing;
}

QCoro::Task<ReportResult> QuillonKitService::queue(std::shared_ptr<QuillonKit> kit, BugReportInput input,
                                                   std::optional<QByteArray> screenshotPNG)
{
    // The screenshot goes with the durable row; a pass right away delivers it when it can, and
    // only a delivered row counts as sent.
    auto filing = quillon::onKitThread(
        [kit, input = std::move(input), attachments = screenshotAttachment(screenshotPNG)]() -> QCoro::Task<bool> {
            auto queueing = kit->submitBugReportDurable(input, attachments);
            const QString localId = co_await queueing;
            qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] feedback queued: ") + localId;
            auto flushing = kit->flushOutbox();
            co_await flushing;
            co_return !kit->bugReportStatus(localId).has_value();
        });
    const bool delivered = co_await filing;
    co_return ReportResult{delivered ? ReportResult::Kind::sent : ReportResult::Kind::queued, {}};
}

void QuillonKitService::trackError(const QString& message)
{
    const std::shared_ptr<QuillonKit> kit = m_sdk;
    if (!kit || !switchOn(BetaSettings::developerLiveLinkKey))
        return;
    quillon::kitThread().post([kit, message] { kit->trackError(message, std::nullopt); });
}

QCoro::Task<> QuillonKitService::stop()
{
    if (m_starting) {
        auto ended = qCoro(this, &QuillonKitService::startEnded);
        co_await ended;
    }
    const std::shared_ptr<QuillonKit> kit = std::exchange(m_sdk, nullptr);
    if (!kit)
        co_return;
    auto detaching = quillon::onKitThread([kit]() -> QCoro::Task<> {
        auto detached = kit->onAppDetached();
        co_await detached;
    });
    co_await detaching;
    qCInfo(lcBeta).noquote() << QStringLiteral("[QVN] session ended (lifecycle_flush)");
}

} // namespace tavrin
