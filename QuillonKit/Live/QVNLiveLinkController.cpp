/*
 * Decides when the live link runs and connects it to the kit and the screen. The persisted switch
 * gates sdkReady(), appBecameActive() and toggle(), which get the link from currentLink() and
 * start it. currentLink() builds one link per kit and gives it callbacks that look up the kit and
 * m_screen at the moment of the call, so a screen set later takes effect without a rebuild. Status
 * comes back from the link through setStatus(). captureNoteDraft() works beside the link through
 * the same capture() and depends on neither the link nor the switch.
 */
#include "QuillonKit/Live/QVNLiveLinkController.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QuillonKit.h"

#include <stdexcept>

namespace tavrin::quillon {

namespace {

QCoro::Task<QUrl> openOnKit(std::shared_ptr<QuillonKit> kit)
{
    auto opening = onKitThread([kit] { return kit->tasks().openLiveLink(); });
    co_return co_await opening;
}

// Turns the weak reference into one that keeps the kit alive while the caller holds it. In a
// link's callback the exception tells that the kit stopped after the link was built.
std::shared_ptr<QuillonKit> runningKit(const std::weak_ptr<QuillonKit>& kit)
{
    std::shared_ptr<QuillonKit> running = kit.lock();
    if (!running)
        throw std::runtime_error("the kit has stopped");
    return running;
}

QString textOr(const QString& value, const QString& fallback = QStringLiteral("unknown"))
{
    return value.isEmpty() ? fallback : value;
}

// A missing key and a value that is not a string both give an empty string, which textOr() later
// turns into "unknown"; a build number held as the JSON number 42 is therefore sent as "unknown".
QString appFact(const QVNReportContext& context, const QString& key)
{
    const auto found = context.appSnapshot.find(key);
    if (found == context.appSnapshot.end())
        return {};
    const QJsonValue value = found->second.toJson();
    return value.isString() ? value.toString() : QString();
}

} // namespace

QVNLiveLinkController::QVNLiveLinkController(Defaults defaults, Parts parts)
    : m_defaults(std::move(defaults)), m_parts(std::move(parts))
{
    if (!m_parts.openChannel)
        m_parts.openChannel = openOnKit;
    // Only reads the stored switch, with off as the fallback; nothing starts before sdkReady(),
    // appBecameActive() or toggle().
    m_isOn = m_defaults.value(QString::fromUtf16(switchKey)).toBool(false);
}

QVNLiveLinkController::~QVNLiveLinkController() = default;

void QVNLiveLinkController::setScreen(Screen screen)
{
    m_screen = std::move(screen);
}

bool QVNLiveLinkController::isAvailable() const
{
    const std::shared_ptr<QuillonKit> kit = runningKit(m_parts.kit);
    return kit && kit->config().enableLiveLink;
}

bool QVNLiveLinkController::appHidden() const
{
    return m_screen.isAppHidden && m_screen.isAppHidden();
}

QCoro::Task<QJsonObject> QVNLiveLinkController::capture(std::shared_ptr<QuillonKit> kit) const
{
    if (!m_screen.capture)
        throw std::runtime_error("the screen cannot be read in this build");
    auto capturing = m_screen.capture(kit);
    co_return co_await capturing;
}

QVNLiveLink* QVNLiveLinkController::currentLink()
{
    const std::shared_ptr<QuillonKit> kit = runningKit(m_parts.kit);
    if (!kit || !kit->config().enableLiveLink)
        return nullptr;
    // A link belongs to one kit. The weak pointer gives null once that kit is gone, so a new kit
    // at a reused address cannot be mistaken for the old one.
    if (m_link && m_linkKit.lock() == kit)
        return m_link.get();
    if (m_link)
        m_link->stop();
    // The link outlives a kit that is disposed; it must not keep it alive.
    const std::weak_ptr<QuillonKit> weakKit = kit;
    QVNLiveLink::Services services;
    services.openChannel = [open = m_parts.openChannel, weakKit] { return open(runningKit(weakKit)); };
    services.hello = [weakKit] { return hello(runningKit(weakKit)); };
    services.capture = [this, weakKit] { return capture(runningKit(weakKit)); };
    services.act = [this](QJsonObject action) -> QCoro::Task<QJsonObject> {
        if (!m_screen.act)
            throw std::runtime_error("actions are not available in this build");
        auto acting = m_screen.act(std::move(action));
        co_return co_await acting;
    };
    services.pause = m_parts.pause;
    services.onConnected = [this] {
        if (m_screen.prewarm)
            m_screen.prewarm();
    };
    m_link = std::make_unique<QVNLiveLink>(std::move(services));
    m_linkKit = kit;
    connect(m_link.get(), &QVNLiveLink::statusChanged, this, &QVNLiveLinkController::setStatus);
    // The signal reports only later changes, so the new link's present status is taken over here;
    // setStatus() stays silent when it equals the last one.
    setStatus(m_link->status());
    return m_link.get();
}

void QVNLiveLinkController::setStatus(QVNLiveLink::Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

void QVNLiveLinkController::sdkReady()
{
    if (!m_isOn || appHidden())
        return;
    if (QVNLiveLink* link = currentLink())
        link->start();
}

// Also makes up for the start that sdkReady() skipped while the application was hidden; it does
// not ask appHidden() itself.
void QVNLiveLinkController::appBecameActive()
{
    if (!m_isOn)
        return;
    if (QVNLiveLink* link = currentLink())
        link->start();
}

void QVNLiveLinkController::toggle()
{
    m_isOn = !m_isOn;
    // The choice is stored and announced before the link is touched, so it holds even when the
    // application is hidden and no link starts.
    m_defaults.setValue(QString::fromUtf16(switchKey), m_isOn);
    Q_EMIT isOnChanged(m_isOn);
    if (!m_isOn) {
        if (m_link)
            m_link->stop();
        return;
    }
    if (appHidden())
        return;
    if (QVNLiveLink* link = currentLink())
        link->start();
}

QCoro::Task<std::optional<QVNLiveNoteDraft>> QVNLiveLinkController::captureNoteDraft()
{
    const std::shared_ptr<QuillonKit> kit = runningKit(m_parts.kit);
    if (!kit)
        co_return std::nullopt;
    QJsonObject snapshot;
    // A std::exception while reading the screen, such as the one capture() throws when no screen
    // was handed in, ends in no draft.
    try {
        auto capturing = capture(kit);
        snapshot = co_await capturing;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    co_return QVNLiveNoteDraft::fromSnapshot(std::move(snapshot));
}

QCoro::Task<QJsonObject> QVNLiveLinkController::hello(std::shared_ptr<QuillonKit> kit)
{
    auto gathering = onKitThread([kit] { return kit->reports().reportContext(0); });
    const QVNReportContext context = co_await gathering;
    // The configuration never changes after the kit is made: readable from this thread.
    QString bundleId = kit->config().bundleIdOverride.value_or(QString());
    if (bundleId.isEmpty())
        bundleId = appFact(context, QStringLiteral("bundleId"));
    QJsonObject greeting;
    greeting.insert(QStringLiteral("app"), textOr(bundleId));
    // Version "2.1" and build "40" give "2.1+40"; each half falls back on its own, as in
    // "2.1+unknown".
    const QString version = textOr(appFact(context, QStringLiteral("version"))) + u'+'
        + textOr(appFact(context, QStringLiteral("buildNumber")));
    greeting.insert(QStringLiteral("appVersion"), version);
    // The system's name and version ("Debian GNU/Linux 12 (bookworm)"), not the platform's kind.
    greeting.insert(QStringLiteral("platform"), textOr(context.deviceSnapshot.value(QStringLiteral("os"))));
    greeting.insert(QStringLiteral("device"), textOr(context.deviceSnapshot.value(QStringLiteral("model"))));
    co_return greeting;
}

} // namespace tavrin::quillon
