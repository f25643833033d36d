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

namespace {

QCoro::Task<> systemPause(std::chrono::milliseconds length)
{
    co_await QCoro::sleepFor(length);
}

} // namespace

void QuillonKit::Parts::useContext(QVNKitContext& context)
{
    access = &context.access();
    liveLink = &context.liveLink();
    slot = context.slot();
}

QuillonKit::Parts QuillonKit::withSystemDefaults(Parts parts)
{
    if (!parts.clock)
        parts.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!parts.pause)
        parts.pause = systemPause;
    return parts;
}

QuillonKit::QuillonKit(QuillonKitConfig config, Parts parts)
    : m_config(std::move(config)), m_parts(withSystemDefaults(std::move(parts))), m_bootstrapped(kitThread())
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
            auto ready = kit->onGuiThread([link = kit->m_parts.liveLink] {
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
    if (!m_parts.storage)
        m_parts.storage = openKitStorage();
    m_outbox = std::make_unique<Outbox>(m_parts.storage, m_parts.clock);
    session().restorePersistedSession();
    weekly().loadRawMetrics();
    // A result computed for an earlier kit's generation is dropped from here on.
    auto reset = onAccessModel([](QVNAccessModel& model) { model.hide(); });
    co_await reset;
    session().decideSignIn();
    auto access = session().refreshAccess(false);
    co_await access;
    // Not awaited: the kit answers while its sign-in goes on.
    bootstrap();
}

QCoro::Task<> QuillonKit::bootstrap()
{
    const std::shared_ptr<QuillonKit> self = shared_from_this();
    auto setup = session().acquireTokenAndSetup();
    co_await setup;
    m_bootstrapped.set();
}

QDateTime QuillonKit::now() const
{
    return m_parts.clock();
}

QString QuillonKit::key(const char* prefix) const
{
    const QString name = QString::fromLatin1(prefix);
    if (name == u"saved_code.")
        return name + m_config.projectId;
    return name + m_config.projectId + QLatin1Char('.') + m_config.testerCode;
}

// ---- storage: failures count as nothing stored; writes and removals that fail are dropped

QuillonKit::StoredRead QuillonKit::readStored(const QString& name)
{
    try {
        const std::optional<QByteArray> bytes = m_parts.storage->getData(name);
        if (!bytes)
            return {};
        return {false, json::parseValue(*bytes)};
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot read" << name << error.what();
        return {true, std::nullopt};
    }
}

void QuillonKit::writeStored(const QString& name, const QJsonValue& value)
{
    try {
        m_parts.storage->setData(json::compact(value), name);
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot write" << name << error.what();
    }
}

void QuillonKit::removeStored(const QString& name)
{
    try {
        m_parts.storage->removeData(name);
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot remove" << name << error.what();
    }
}
QCoro::Task<> QuillonKit::onGuiThread(std::function<void()> work)
{
    auto onGui = CoroutineThread::onGui([work = std::move(work)]() -> QCoro::Task<> {
        work();
        co_return;
    });
    co_await onGui;
}

QCoro::Task<> QuillonKit::onAccessModel(std::function<void(QVNAccessModel&)> work)
{
    auto onGui = onGuiThread([model = m_parts.access, work = std::move(work)] {
        if (model)
            work(*model);
    });
    co_await onGui;
}

void QuillonKit::unpublish()
{
    m_parts.slot->clearIf(this);
}

} // namespace tavrin::quillon
