/*
 * Pushes the display's content to a webhook, both from a timed loop and on request. start() arms
 * the first wait; wake() either waits again or runs pushThenWait(), which calls send(), and that
 * raises m_sending and hands over to push(). push() reads the webhook, limits, preferences and
 * agenda in turn, posts the fields and records the outcome. The service may be destroyed while a
 * coroutine is suspended, so push() tests its QPointer after each co_await before touching a
 * member. m_generation ties each wait to the start() that began it.
 */
#include "Tavrin/Display/Trmnl/TrmnlService.h"

#include "Tavrin/Display/AgendaSources.h"
#include "Tavrin/Display/DisplayInputs.h"
#include "Tavrin/Display/Trmnl/TrmnlKeychain.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SessionLimitsReading.h"
#include "Tavrin/Store/SuspendAwareWait.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <algorithm>
#include <memory>

namespace tavrin {

namespace {

// The lambdas hold the store by reference, so it must outlive these peers. `wait` is left unset
// here, because it needs the service's own timer; the constructor fills it.
TrmnlService::Peers defaultPeers(WibbeltStore& store)
{
    TrmnlService::Peers peers;
    peers.now = [&store] { return store.now(); };
    peers.endpoint = [] { return TrmnlPolicy::current(); };
    peers.refusal = [] { return TrmnlPolicy::currentRefusal(); };
    peers.readWebhook = [] { return TrmnlKeychain::read(); };
    peers.readLimits = [&store](const QDateTime& now) {
        const SessionLimitsReading* usage = ProjectReadModel::find<SessionLimitsReading>(store);
        // A store without this reading still gives Claude's limits, with none for Codex.
        return TrmnlFields::LimitPair{ClaudeUsage::readLimits(now), usage ? usage->readCodexLimits(now) : std::nullopt};
    };
    peers.calendarAllowed = [] { return AgendaSources::accessGranted(); };
    peers.readAgenda = [](const QDateTime& now, const QStringList& ownAddresses) {
        return AgendaSources::upcoming(now, ownAddresses, LocalCalendar::current());
    };
    peers.post = TrmnlTransport::send;
    return peers;
}

} // namespace

TrmnlService::TrmnlService(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_wait(new SuspendAwareWait(this)), m_peers(defaultPeers(store))
{
    // The loop is this one wait, started again after each pass: no task stays suspended on it.
    connect(m_wait, &SuspendAwareWait::due, this, [this] {
        if (m_due)
            m_due();
    });
    m_peers.wait = [this](std::chrono::milliseconds duration, std::function<void()> due) {
        m_due = std::move(due);
        m_wait->start(duration);
    };
}

TrmnlService::~TrmnlService() = default;

QString TrmnlService::testInstanceMessage()
{
    return QStringLiteral("Sending is unavailable in a test instance.");
}

QString TrmnlService::noWebhookMessage()
{
    return QStringLiteral("Add your TRMNL private plugin webhook URL first.");
}

QString TrmnlService::sendFailedMessage()
{
    return QStringLiteral("Could not send to TRMNL. Check the connection and try again.");
}

std::chrono::milliseconds TrmnlService::nextWait(const std::optional<QDateTime>& firstShownStart, const QDateTime& now)
{
    if (!firstShownStart || *firstShownStart <= now)
        return longestWait;
    // A start 300 s ahead gives 305 s; one 30 s ahead gives 35 s, raised to 120 s; one an hour
    // ahead is cut to 900 s.
    const std::chrono::milliseconds until(now.msecsTo(*firstShownStart) + 5000);
    return std::clamp(until, shortestWait, longestWait);
}

void TrmnlService::start()
{
    ++m_generation; // a wait of an earlier loop ends in nothing
    // Cleared before the endpoint check, so a restart that finds no endpoint also ends a loop that
    // was running: its pending wait carries an old generation and is not renewed.
    m_looping = false;
    if (!m_peers.endpoint())
        return;
    m_looping = true;
    waitFor(firstWait, m_generation);
}

void TrmnlService::waitFor(std::chrono::milliseconds duration, quint64 generation)
{
    m_peers.wait(duration, [this, generation] { wake(generation); });
}

void TrmnlService::wake(quint64 generation)
{
    if (generation != m_generation)
        return;
    // The settings are read at each wake, and a disabled push still waits again, so switching it
    // on takes effect at the next wake without another start().
    if (!TrmnlPreferences::load().enabled) {
        waitFor(nextWait(m_firstShownStart, m_peers.now()), generation);
        return;
    }
    pushThenWait(generation); // detached: the next wait starts when the push has ended
}

QCoro::Task<> TrmnlService::pushThenWait(quint64 generation)
{
    const QPointer<TrmnlService> self(this);
    QCoro::Task<> pushing = send();
    co_await pushing;
    // If start() ran during the push, a newer loop owns the single timer, and a wait begun here
    // would replace that loop's wait.
    if (!self || generation != m_generation)
        co_return;
    waitFor(nextWait(m_firstShownStart, m_peers.now()), generation);
}

QCoro::Task<> TrmnlService::send()
{
    const std::optional<TrmnlEndpoint> endpoint = m_peers.endpoint();
    if (!endpoint) {
        setError(m_peers.refusal ? m_peers.refusal() : testInstanceMessage());
        co_return;
    }
    // The flag is raised before push() can suspend, so a second call during a push returns at
    // once. push() must therefore lower it on each path that the service survives, or no later
    // push could run.
    if (m_sending)
        co_return;
    setSending(true);
    QCoro::Task<> pushing = push(*endpoint);
    co_await pushing;
}

QCoro::Task<> TrmnlService::push(TrmnlEndpoint endpoint)
{
    const QPointer<TrmnlService> self(this);
    // Copied into a local, so the pool works on its own function object and not on a member of a
    // service that may be gone.
    auto readWebhook = m_peers.readWebhook;
    const std::optional<QString> webhook = co_await runOnIoPool(std::move(readWebhook));
    if (!self)
        co_return;
    // Checked before the other reads, so that no limits or appointments are fetched for a push
    // that has nowhere to go.
    if (!webhook || !TrmnlWebhook::validURL(*webhook, endpoint.host)) {
        setError(noWebhookMessage());
        setSending(false);
        co_return;
    }
    if (m_orders.refreshSessions)
        m_orders.refreshSessions();
    if (const auto probe = m_orders.probeLimitsIfStale) {
        QCoro::Task<> probing = probe(m_peers.now());
        co_await probing;
        if (!self)
            co_return;
    }
    auto readLimits = [read = m_peers.readLimits, now = m_peers.now()] { return read(now); };
    const TrmnlFields::LimitPair limits = co_await runOnIoPool(std::move(readLimits));
    if (!self)
        co_return;
    // Loaded only after the limits, so a setting changed while those were being fetched still
    // counts for this push.
    const TrmnlPreferences prefs = TrmnlPreferences::load();
    std::optional<std::vector<AgendaItem>> agenda;
    // A hidden block or a refused calendar leaves `agenda` unset, not empty, and the calendar
    // unread.
    if (!prefs.hidden.contains(TrmnlBlock::agenda) && m_peers.calendarAllowed()) {
        // The captures are evaluated here, so the mail reading uses the store before the work
        // moves to the pool.
        auto readAgenda = [read = m_peers.readAgenda, now = m_peers.now(), own = mailReading(m_store).ownAddresses] {
            return read(now, own).appointments;
        };
        agenda = co_await runOnIoPool(std::move(readAgenda));
        if (!self)
            co_return;
    }
    // The time is taken again because the reads above may have been slow; the inputs and the
    // fields are then built for the same moment.
    const QDateTime now = m_peers.now();
    const TrmnlFields::Fields fields = TrmnlFields::build(prefs, DisplayInputs::read(m_store, prefs, now), now, limits,
                                                          agenda, LocalCalendar::current());
    QCoro::Task<TrmnlOutcome> posting = m_peers.post(*webhook, fields, endpoint);
    const TrmnlOutcome outcome = co_await posting;
    if (!self)
        co_return;
    if (outcome.kind != TrmnlOutcome::Kind::sent) {
        setError(sendFailedMessage());
        setSending(false);
        co_return;
    }
    m_lastSent = m_peers.now();
    // Remembered only when the agenda field carries text, so nextWait() does not shorten the wait
    // for an appointment that is not shown. Using front() relies on the agenda being in order of
    // start. A failed push returns earlier and keeps the previous value.
    m_firstShownStart = agenda && !agenda->empty() && !fields.value(QStringLiteral("agenda")).isEmpty()
        ? std::optional(agenda->front().start)
        : std::nullopt;
    // Set directly and not through the setters, so listeners get one signal, with the time, error
    // and flag already changed together.
    m_error.reset();
    m_sending = false;
    Q_EMIT stateChanged();
}

QCoro::Task<bool> TrmnlService::hasWebhook()
{
    auto read = [] { return TrmnlKeychain::read().has_value(); };
    co_return co_await runOnIoPool(std::move(read));
}

QCoro::Task<bool> TrmnlService::saveWebhook(QString text)
{
    auto save = [text] { return TrmnlKeychain::save(text); };
    co_return co_await runOnIoPool(std::move(save));
}

QCoro::Task<bool> TrmnlService::removeWebhook()
{
    auto remove = [] { return TrmnlKeychain::remove(); };
    co_return co_await runOnIoPool(std::move(remove));
}

QCoro::Task<AgendaReading> TrmnlService::upcoming(QDateTime now)
{
    // Uses the same reader as a push, but with the caller's time and without looking at the
    // preferences.
    auto read = [read = m_peers.readAgenda, now, own = mailReading(m_store).ownAddresses] { return read(now, own); };
    co_return co_await runOnIoPool(std::move(read));
}

void TrmnlService::setError(std::optional<QString> error)
{
    // A repeated message gives no signal, so a push that fails twice in the same way shows the
    // second time only through the sending flag.
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT stateChanged();
}

void TrmnlService::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT stateChanged();
}

} // namespace tavrin
