#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Outbox/OutboxDeferral.h"
#include "QuillonKit/Outbox/OutboxSend.h"
#include "QuillonKit/QVNKitContext.h"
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

namespace tavrin::quillon {

QuillonKit::QuillonKit(QuillonKitConfig config, Parts parts)
    : m_shared(std::move(config), std::move(parts),
               [this] { return std::static_pointer_cast<void>(shared_from_this()); }),
      m_bootstrapped(kitThread())
{
}

QuillonKit::~QuillonKit() = default;

void QuillonKit::trackScreen(KitSource kits, const QString& name)
{
    kitThread().post([kits = std::move(kits), name] {
        if (const std::shared_ptr<QuillonKit> kit = runningKit(kits))
            kit->reports().trackScreenView(name);
    });
}

QCoro::Task<std::shared_ptr<QuillonKit>> QuillonKit::initialize(QuillonKitConfig config, Parts parts,
                                                                QVNChannel channel)
{
    if (channel == QVNChannel::store)
        co_return std::shared_ptr<QuillonKit>();
    if (!parts.slot)
        parts.slot = std::make_shared<KitSlot>();
    auto build = [config = std::move(config), parts = std::move(parts)]() -> QCoro::Task<std::shared_ptr<QuillonKit>> {
        // Checked again on the kit's thread, where every start runs: two calls make one kit.
        if (auto running = parts.slot->get())
            co_return running;
        std::shared_ptr<QuillonKit> kit(new QuillonKit(config, parts));
        parts.slot->set(kit);
        auto started = kit->start();
        co_await started;
        if (kit->config().enableLiveLink) {
            auto ready = kit->m_shared.onGuiThread([link = kit->m_shared.parts().liveLink] {
                if (link)
                    link->sdkReady();
            });
            co_await ready;
        }
        co_return kit;
    };
    auto onKit = onKitThread(std::move(build));
    co_return co_await onKit;
}

QCoro::Task<> QuillonKit::start()
{
    m_shared.openStorage();
    m_session.restorePersistedSession();
    m_weekly.loadRawMetrics();
    // A result computed for an earlier kit's generation is dropped from here on.
    auto reset = m_shared.onAccessModel([](QVNAccessModel& model) { model.hide(); });
    co_await reset;
    m_session.decideSignIn();
    auto access = m_session.refreshAccess(false);
    co_await access;
    // Not awaited: the kit answers while its sign-in goes on.
    bootstrap();
}

QCoro::Task<> QuillonKit::bootstrap()
{
    const std::shared_ptr<QuillonKit> self = shared_from_this();
    auto signIn = m_session.settleSignIn();
    co_await signIn;
    // A kit released during its sign-in starts nothing more: its host is letting it go.
    if (m_shared.released()) {
        m_bootstrapped.set();
        co_return;
    }
    m_shared.outbox().recoverInFlight();
    auto flush = flushOutbox();
    co_await flush;
    try {
        auto crashes = m_reports.fileCrashesOfEarlierRuns();
        co_await crashes;
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "the crashes of an earlier run were not filed:" << error.what();
    }
    m_lifecycle.startBackgroundDrainer();
    m_bootstrapped.set();
}

void QuillonKit::unpublish()
{
    m_shared.parts().slot->clearIf(this);
}

} // namespace tavrin::quillon
