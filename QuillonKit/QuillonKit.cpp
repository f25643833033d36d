#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/AnonymousAuthResponse.h"
#include "QuillonKit/AppLinkBody.h"
#include "QuillonKit/BugReportResponse.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitPath.h"
#include "QuillonKit/KitStorageOpening.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/Outbox.h"
#include "QuillonKit/OutboxDeferral.h"
#include "QuillonKit/OutboxSend.h"
#include "QuillonKit/PersistedAuth.h"
#include "QuillonKit/PersistedPhone.h"
#include "QuillonKit/PersistedSession.h"
#include "QuillonKit/PhoneProfileResponse.h"
#include "QuillonKit/QVNAccessModel.h"
#include "QuillonKit/QVNGateError.h"
#include "QuillonKit/QVNLiveLinkController.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/SessionEnvelope.h"
#include "QuillonKit/TokenExpiry.h"

#include "common/RunOnIoPool.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <QUuid>

#include <future>
#include <mutex>

namespace tavrin::quillon {

namespace {

std::mutex& sharedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<QuillonKit>& sharedSlot()
{
    static std::shared_ptr<QuillonKit> kit;
    return kit;
}

void publishShared(const std::shared_ptr<QuillonKit>& kit)
{
    std::lock_guard lock(sharedMutex());
    sharedSlot() = kit;
}

QCoro::Task<> systemPause(std::chrono::milliseconds length)
{
    co_await QCoro::sleepFor(length);
}

constexpr int mintAttempts = 5;
constexpr qint64 sessionLifetimeSeconds = 43'200;
constexpr std::chrono::milliseconds profileTimeout{8'000};
constexpr qsizetype networkCaptureCapacity = 100;

} // namespace

QuillonKit::Parts QuillonKit::withSystemDefaults(Parts parts)
{
    if (!parts.clock)
        parts.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!parts.pause)
        parts.pause = systemPause;
    return parts;
}

QuillonKit::QuillonKit(QuillonKitConfig config, Parts parts)
    : m_config(std::move(config)),
      m_parts(withSystemDefaults(std::move(parts))),
      m_signInProject(m_config.projectId),
      m_signInCode(m_config.testerCode),
      m_authReady(kitThread()),
      m_bootstrapped(kitThread()),
      m_networkCapture(networkCaptureCapacity, m_parts.clock)
{
}

QuillonKit::~QuillonKit()
{
    if (m_drainTimer)
        m_drainTimer->deleteLater();
}

void QuillonKit::trackScreen(const QString& name)
{
    kitThread().post([name] {
        if (const std::shared_ptr<QuillonKit> kit = shared())
            kit->trackScreenView(name);
    });
}

std::shared_ptr<QuillonKit> QuillonKit::shared()
{
    std::lock_guard lock(sharedMutex());
    return sharedSlot();
}

QCoro::Task<std::shared_ptr<QuillonKit>> QuillonKit::initialize(QuillonKitConfig config, Parts parts,
                                                                QVNChannel channel)
{
    if (channel == QVNChannel::store)
        co_return std::shared_ptr<QuillonKit>();
    auto build = [config = std::move(config), parts = std::move(parts)]() -> QCoro::Task<std::shared_ptr<QuillonKit>> {
        // Checked again on the kit's thread, where every start runs: two calls make one kit.
        if (auto running = shared())
            co_return running;
        std::shared_ptr<QuillonKit> kit(new QuillonKit(config, parts));
        publishShared(kit);
        auto started = kit->start();
        co_await started;
        if (kit->config().enableLiveLink) {
            auto ready = kit->onGuiThread([] { QVNLiveLinkController::shared().sdkReady(); });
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
    restorePersistedSession();
    loadRawMetrics();
    // A result computed for an earlier kit's generation is dropped from here on.
    auto reset = onGuiThread([] { QVNAccessModel::shared().hide(); });
    co_await reset;
    decideSignIn();
    auto access = refreshAccess(false);
    co_await access;
    // Not awaited: the kit answers while its sign-in goes on.
    bootstrap();
}

QCoro::Task<> QuillonKit::bootstrap()
{
    const std::shared_ptr<QuillonKit> self = shared_from_this();
    auto setup = acquireTokenAndSetup();
    co_await setup;
    m_bootstrapped.set();
}

QCoro::Task<> QuillonKit::awaitBootstrap()
{
    co_await m_bootstrapped.wait();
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

std::optional<QString> QuillonKit::currentSessionId() const
{
    if (!m_currentSession)
        return std::nullopt;
    return m_currentSession->id;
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

namespace {

template <typename T>
std::optional<T> decoded(const std::optional<QJsonValue>& value)
{
    if (!value)
        return std::nullopt;
    try {
        return json::decode<T>(*value, {});
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

// ---- token readiness

QCoro::Task<> QuillonKit::onTokenReady()
{
    co_await m_authReady.wait();
}

void QuillonKit::signalAuthReady()
{
    m_authReady.set();
}

// ---- sign-in and token

void QuillonKit::decideSignIn()
{
    if (m_config.syncSessions) {
        m_quietUntilReport = false;
        return;
    }
    const auto phone = decoded<PersistedPhone>(readStored(key("phone.")).value);
    m_quietUntilReport = !(phone && phone->approved == true);
}

QCoro::Task<> QuillonKit::acquireTokenAndSetup()
{
    if (const auto stored = decoded<PersistedAuth>(readStored(key("auth.")).value)) {
        if (tokenExpiry::expiresSoon(stored->accessToken, now())) {
            discardAuth();
        } else {
            m_accessToken = stored->accessToken;
            m_tester = AnonymousTester{stored->testerId, stored->testerCode, stored->projectId};
            m_signInProject = stored->projectId;
            m_signInCode = stored->testerCode;
        }
    }
    if (!m_accessToken && !m_quietUntilReport) {
        auto mint = mintToken(m_config.projectId, m_config.testerCode);
        co_await mint;
    }
    signalAuthReady();
    m_outbox->recoverInFlight();
    auto flush = flushOutbox();
    co_await flush;
    try {
        auto crashes = fileCrashesOfEarlierRuns();
        co_await crashes;
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "the crashes of an earlier run were not filed:" << error.what();
    }
    startBackgroundDrainer();
}

QCoro::Task<QuillonKit::MintOutcome> QuillonKit::mintToken(QString projectId, QString code)
{
    const QJsonObject body{{QStringLiteral("projectId"), projectId}, {QStringLiteral("code"), code}};
    for (int attempt = 0; attempt < mintAttempts; ++attempt) {
        try {
            KitRequest request = kitRequests::jsonRequest(m_config, QStringLiteral("/auth/tester/anonymous"), "POST",
                                                          body, std::nullopt);
            auto exchange = kitRequests::exchange(*m_parts.transport, std::move(request));
            const QByteArray answer = co_await exchange;
            const auto response = kitRequests::decodeAnswer<AnonymousAuthResponse>(answer);
            m_accessToken = response.accessToken;
            m_tester = response.tester;
            m_signInProject = projectId;
            m_signInCode = code;
            writeStored(
                key("auth."),
                PersistedAuth{response.accessToken, response.tester.id, response.tester.code, response.tester.projectId}
                    .toJson());
            m_outbox->giveRefusedRowsAnotherTry();
            co_return MintOutcome::minted;
        } catch (const QuillonKitError& error) {
            // The service turned these credentials down; asking again gets the same answer. A
            // 408 or 429 is the way being busy, tried again like a 5xx.
            if (error.revokesSignIn())
                co_return MintOutcome::refused;
            if (error.isClientError() && !error.isBusy())
                co_return MintOutcome::declined;
            // Nothing was sent, and nothing would be on a second try.
            if (error.kind() == QuillonKitError::Kind::invalidURL)
                co_return MintOutcome::unreachable;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "sign-in attempt" << attempt + 1 << "failed:" << error.what();
        }
        if (attempt + 1 < mintAttempts) {
            auto wait = m_parts.pause(std::chrono::seconds(1 << attempt));
            co_await wait;
        }
    }
    co_return MintOutcome::unreachable;
}

void QuillonKit::discardAuth()
{
    m_accessToken.reset();
    m_tester.reset();
    m_currentSession.reset();
    removeStored(key("auth."));
    removeStored(key("session."));
    removeStored(key("phone."));
}

QCoro::Task<bool> QuillonKit::loginAnonymous(QString code, std::optional<QString> projectId)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QString project = projectId.value_or(m_config.projectId);
    const QJsonObject body{{QStringLiteral("projectId"), project}, {QStringLiteral("code"), trimmed}};
    AnonymousAuthResponse response;
    try {
        KitRequest request = kitRequests::jsonRequest(m_config, QStringLiteral("/auth/tester/anonymous"), "POST", body,
                                                      std::nullopt);
        auto exchange = kitRequests::exchange(*m_parts.transport, std::move(request));
        const QByteArray answer = co_await exchange;
        response = kitRequests::decodeAnswer<AnonymousAuthResponse>(answer);
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "sign-in with an invite code failed:" << error.what();
        co_return false;
    }
    m_accessToken = response.accessToken;
    m_tester = response.tester;
    m_signInProject = project;
    m_signInCode = trimmed;
    writeStored(key("auth."),
                PersistedAuth{response.accessToken, response.tester.id, response.tester.code, response.tester.projectId}
                    .toJson());
    writeStored(key("saved_code."), trimmed);
    signalAuthReady();
    m_outbox->giveRefusedRowsAnotherTry();
    co_return true;
}

QCoro::Task<> QuillonKit::logoutTester()
{
    m_accessToken.reset();
    m_tester.reset();
    m_signInProject = m_config.projectId;
    m_signInCode = m_config.testerCode;
    removeStored(key("auth."));
    removeStored(key("saved_code."));
    removeStored(key("phone."));
    auto hide = onGuiThread([] { QVNAccessModel::shared().hide(); });
    co_await hide;
}

std::optional<QString> QuillonKit::savedTesterCode()
{
    return decoded<QString>(readStored(key("saved_code.")).value);
}

QCoro::Task<> QuillonKit::signInIfWaiting()
{
    if (const auto flight = m_signInFlight) {
        co_await flight->wait();
        co_return;
    }
    if (!m_quietUntilReport)
        co_return;
    const auto flight = std::make_shared<SharedFlight<bool>>(kitThread());
    m_signInFlight = flight;
    auto run = runDeferredSignIn();
    const bool signedIn = co_await run;
    m_signInFlight.reset();
    flight->finish(signedIn);
}

QCoro::Task<bool> QuillonKit::runDeferredSignIn()
{
    if (!m_accessToken) {
        auto mint = mintToken(m_signInProject, m_signInCode);
        co_await mint;
    }
    if (!m_accessToken)
        co_return false;
    m_quietUntilReport = false;
    auto access = refreshAccess(true);
    co_await access;
    co_return true;
}

QCoro::Task<bool> QuillonKit::reauthenticate()
{
    if (const auto flight = m_reauthFlight)
        co_return co_await flight->wait();
    const auto flight = std::make_shared<SharedFlight<bool>>(kitThread());
    m_reauthFlight = flight;
    auto run = runReauthentication();
    const bool renewed = co_await run;
    m_reauthFlight.reset();
    flight->finish(renewed);
    co_return renewed;
}

QCoro::Task<bool> QuillonKit::runReauthentication()
{
    // Signs in again as the tester is signed in; what the kit keeps goes only when the service
    // itself refuses that sign-in, never because it could not be reached.
    auto mint = mintToken(m_signInProject, m_signInCode);
    const MintOutcome outcome = co_await mint;
    if (outcome == MintOutcome::refused)
        discardAuth();
    co_return outcome == MintOutcome::minted;
}

QCoro::Task<LoginResponse> QuillonKit::login(QString email, QString password)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    KitRequest request = kitRequests::jsonRequest(m_config, QStringLiteral("/auth/login"), "POST", body, std::nullopt);
    auto exchange = kitRequests::exchange(*m_parts.transport, std::move(request));
    const QByteArray answer = co_await exchange;
    co_return kitRequests::decodeAnswer<LoginResponse>(answer);
}

QCoro::Task<bool> QuillonKit::checkHealth()
{
    try {
        KitRequest request;
        request.url = kitRequests::address(m_config, QStringLiteral("/health"));
        auto sent = m_parts.transport->send(std::move(request));
        const KitResponse response = co_await sent;
        co_return response.statusCode >= 200 && response.statusCode <= 299;
    } catch (const std::exception&) {
        co_return false;
    }
}

// ---- the authorised call

QCoro::Task<QByteArray> QuillonKit::authedJSON(QString path, QByteArray method, QJsonObject body,
                                               kitRequests::Headers extraHeaders)
{
    if (!m_accessToken) {
        auto ready = onTokenReady();
        co_await ready;
    }
    std::exception_ptr failure;
    try {
        KitRequest request = kitRequests::jsonRequest(m_config, path, method, body, m_accessToken, extraHeaders);
        auto exchange = kitRequests::exchange(*m_parts.transport, std::move(request));
        co_return co_await exchange;
    } catch (...) {
        failure = std::current_exception();
    }
    const std::optional<HttpAnswer> answer = httpAnswerOf(failure);
    if (answer && answer->statusCode == 401) {
        auto renewal = reauthenticate();
        const bool renewed = co_await renewal;
        if (!renewed)
            throw QuillonKitError::httpStatus(401, answer->bodyText);
        KitRequest again = kitRequests::jsonRequest(m_config, path, method, body, m_accessToken, extraHeaders);
        auto exchange = kitRequests::exchange(*m_parts.transport, std::move(again));
        co_return co_await exchange;
    }
    if (gateErrors::from(failure)) {
        auto gate = onTesterGate();
        co_await gate;
    }
    std::rethrow_exception(failure);
}

// ---- phone confirmation and access

QCoro::Task<std::optional<int>> QuillonKit::profileStatus(QByteArray* body)
{
    try {
        KitRequest request = kitRequests::getRequest(m_config, QStringLiteral("/v1/testers/me/profile"), m_accessToken);
        request.timeout = profileTimeout;
        auto sent = m_parts.transport->send(std::move(request));
        const KitResponse response = co_await sent;
        *body = response.body;
        co_return response.statusCode;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the profile could not be asked for:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<QVNPhoneStatus> QuillonKit::phoneStatus(bool revalidate)
{
    const auto stored = decoded<PersistedPhone>(readStored(key("phone.")).value);
    const bool approved = stored && stored->approved == true;
    const QVNPhoneStatus fallback = approved ? QVNPhoneStatus::verified : QVNPhoneStatus::unknown;
    if (approved && !revalidate)
        co_return QVNPhoneStatus::verified;
    if (!m_accessToken)
        co_return fallback;
    QByteArray body;
    auto ask = profileStatus(&body);
    std::optional<int> status = co_await ask;
    if (status == 401 || status == 404) {
        auto renewal = reauthenticate();
        const bool renewed = co_await renewal;
        if (!renewed)
            co_return fallback;
        auto again = profileStatus(&body);
        status = co_await again;
    }
    if (!status || *status < 200 || *status > 299)
        co_return fallback;
    std::optional<PhoneProfileResponse> profile;
    try {
        profile = kitRequests::decodeAnswer<PhoneProfileResponse>(body);
    } catch (const json::DecodeError&) {
        co_return fallback;
    }
    if (profile->phoneVerified == true && profile->approved == true) {
        writeStored(key("phone."), PersistedPhone{profile->handle, true}.toJson());
        co_return QVNPhoneStatus::verified;
    }
    forgetPhone();
    co_return profile->phoneVerified == true ? QVNPhoneStatus::awaitingApproval : QVNPhoneStatus::required;
}

void QuillonKit::forgetPhone()
{
    removeStored(key("phone."));
}

std::optional<QString> QuillonKit::phoneHandle()
{
    const auto stored = decoded<PersistedPhone>(readStored(key("phone.")).value);
    return stored ? stored->handle : std::nullopt;
}

QCoro::Task<> QuillonKit::onGuiThread(std::function<void()> work)
{
    auto onGui = CoroutineThread::onGui([work = std::move(work)]() -> QCoro::Task<> {
        work();
        co_return;
    });
    co_await onGui;
}

QCoro::Task<QVNAccess> QuillonKit::refreshAccess(bool revalidate)
{
    QVNAccess access = QVNAccess::hidden;
    if (m_quietUntilReport) {
        auto read = onGuiThread([&access] { access = QVNAccessModel::shared().access(); });
        co_await read;
        co_return access;
    }
    qint64 generation = 0;
    auto readGeneration = onGuiThread([&generation] { generation = QVNAccessModel::shared().generation(); });
    co_await readGeneration;
    auto ask = phoneStatus(revalidate);
    const QVNPhoneStatus status = co_await ask;
    const std::optional<QString> handle = status == QVNPhoneStatus::verified ? phoneHandle() : std::nullopt;
    auto publish = onGuiThread([&] { access = QVNAccessModel::shared().publish(status, handle, generation); });
    co_await publish;
    co_return access;
}

QCoro::Task<std::optional<QString>> QuillonKit::testerHandle()
{
    std::optional<QString> handle;
    auto read = onGuiThread([&handle] { handle = QVNAccessModel::shared().handle(); });
    co_await read;
    co_return handle;
}

QCoro::Task<> QuillonKit::onTesterGate()
{
    forgetPhone();
    auto hide = onGuiThread([] { QVNAccessModel::shared().hide(); });
    co_await hide;
}

QCoro::Task<QVNAppLink> QuillonKit::linkWithQvnApp()
{
    auto signIn = signInIfWaiting();
    co_await signIn;
    auto call = authedJSON(QStringLiteral("/v1/testers/me/phone/link"), "POST",
                           AppLinkBody{m_config.projectId}.toJson());
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<QVNAppLink>(answer);
}

QCoro::Task<QVNPhoneStatus> QuillonKit::checkQvnAppLink()
{
    auto ask = phoneStatus(true);
    const QVNPhoneStatus status = co_await ask;
    if (status != QVNPhoneStatus::verified)
        co_return status;
    if (!m_currentSession) {
        try {
            auto start = startSession();
            co_await start;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "no session after the phone link:" << error.what();
        }
    }
    auto flush = flushOutbox();
    co_await flush;
    co_return status;
}

// ---- testing sessions

void QuillonKit::restorePersistedSession()
{
    const StoredRead read = readStored(key("session."));
    if (read.unreadable || !read.value)
        return;
    std::optional<PersistedSession> stored;
    try {
        stored = json::decode<PersistedSession>(*read.value, {});
    } catch (const json::DecodeError&) {
        return; // left in storage as it is
    }
    const auto lastActive = stored->lastActiveAt ? kitTime::parseMillisText(*stored->lastActiveAt) : std::nullopt;
    if (lastActive && lastActive->secsTo(now()) < sessionLifetimeSeconds) {
        m_currentSession = TesterSession{stored->id, stored->projectId, stored->testerId, stored->startedAt,
                                         std::nullopt};
        return;
    }
    removeStored(key("session."));
}

void QuillonKit::persistSession(const TesterSession& session)
{
    const PersistedSession stored{session.id, session.projectId, session.testerId, session.startedAt,
                                  kitTime::millisText(now())};
    writeStored(key("session."), stored.toJson());
}

QCoro::Task<TesterSession> QuillonKit::startSession()
{
    if (m_currentSession) {
        // A copy: the task would move a member out.
        const TesterSession current = *m_currentSession;
        co_return current;
    }
    if (const auto flight = m_sessionStartFlight)
        co_return co_await flight->wait();
    const auto flight = std::make_shared<SharedFlight<TesterSession>>(kitThread());
    m_sessionStartFlight = flight;
    std::exception_ptr failure;
    std::optional<TesterSession> session;
    try {
        auto create = createServerSession();
        session = co_await create;
    } catch (...) {
        failure = std::current_exception();
    }
    m_sessionStartFlight.reset();
    if (failure) {
        flight->fail(failure);
        std::rethrow_exception(failure);
    }
    flight->finish(*session);
    co_return std::move(*session);
}

QCoro::Task<TesterSession> QuillonKit::createServerSession()
{
    if (!m_config.syncSessions) {
        const TesterSession local{QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(), m_config.projectId,
                                  m_tester ? std::optional(m_tester->id) : std::nullopt, kitTime::millisText(now()),
                                  std::nullopt};
        adoptSession(local);
        co_return local;
    }
    auto device = m_parts.snapshots->deviceSnapshot();
    const Snapshot deviceFacts = co_await device;
    auto app = m_parts.snapshots->appSnapshot();
    const Snapshot appFacts = co_await app;
    QJsonObject deviceInfo;
    for (auto it = deviceFacts.begin(); it != deviceFacts.end(); ++it)
        deviceInfo.insert(it.key(), it.value());
    QJsonObject body{{QStringLiteral("project_id"), m_config.projectId},
                     {QStringLiteral("device_info"), deviceInfo},
                     {QStringLiteral("sdk_version"), QString::fromUtf16(sdkVersion)}};
    if (appFacts.contains(QStringLiteral("version")))
        body.insert(QStringLiteral("app_version"), appFacts.value(QStringLiteral("version")));
    auto call = authedJSON(QStringLiteral("/v1/testers/sessions"), "POST", body);
    const QByteArray answer = co_await call;
    const auto envelope = kitRequests::decodeAnswer<SessionEnvelope>(answer);
    if (const auto& update = envelope.sdkUpdate)
        qCInfo(lcKitClient).noquote() << update->package + u' ' + update->current + u" is outdated — " + update->latest
                + u" is out";
    adoptSession(envelope.session);
    co_return envelope.session;
}

void QuillonKit::adoptSession(const TesterSession& session)
{
    m_currentSession = session;
    m_sessionBugsReported = 0;
    // The paid seconds are the new session's own.
    m_accumulatedForegroundSeconds = 0;
    m_clockResumedAt = now();
    persistSession(session);
}

QCoro::Task<> QuillonKit::endSession(EndSessionReason reason, std::optional<qint64> bugsFound,
                                     std::optional<qint64> tasksCompleted, std::optional<qint64> foregroundSeconds)
{
    if (!m_currentSession)
        throw QuillonKitError::missingActiveSession();
    if (m_config.syncSessions) {
        const QJsonObject body = json::ObjectWriter()
                                     .set(QStringLiteral("ended_at"), kitTime::millisText(now()))
                                     .set(QStringLiteral("bugs_found"), bugsFound)
                                     .set(QStringLiteral("tasks_completed"), tasksCompleted)
                                     .set(QStringLiteral("end_reason"), toString(reason))
                                     .set(QStringLiteral("foreground_seconds"), foregroundSeconds)
                                     .object();
        const QString path = QStringLiteral("/v1/testers/sessions/") + kitPath::segment(m_currentSession->id);
        auto call = authedJSON(path, "PUT", body);
        co_await call;
    }
    m_currentSession.reset();
    removeStored(key("session."));
}

QCoro::Task<> QuillonKit::awaitSessionInFlight(std::chrono::milliseconds timeout)
{
    const auto flight = m_sessionStartFlight;
    if (m_currentSession || !flight)
        co_return;
    const auto either = std::make_shared<ReadyLatch>(kitThread());
    auto watchStart = [](std::shared_ptr<SharedFlight<TesterSession>> start,
                         std::shared_ptr<ReadyLatch> done) -> QCoro::Task<> {
        try {
            co_await start->wait();
        } catch (...) {
        }
        done->set();
    };
    auto watchClock = [](std::chrono::milliseconds length,
                         std::function<QCoro::Task<>(std::chrono::milliseconds)> pause,
                         std::shared_ptr<ReadyLatch> done) -> QCoro::Task<> {
        auto wait = pause(length);
        co_await wait;
        done->set();
    };
    watchStart(flight, either);
    watchClock(timeout, m_parts.pause, either);
    co_await either->wait();
}

// ---- durable delivery

std::optional<OutboxItemStatus> QuillonKit::bugReportStatus(const QString& localId)
{
    return m_outbox->status(localId);
}

std::optional<QVNGateError> QuillonKit::bugReportGateError(const QString& localId)
{
    return m_outbox->gateError(localId);
}

OutboxFate QuillonKit::reportFate(const QString& localId)
{
    return m_outbox->fate(localId);
}

bool QuillonKit::withdrawReport(const QString& localId)
{
    return m_outbox->withdraw(localId);
}

bool QuillonKit::hasReportWithoutSession()
{
    for (const OutboxRow& row : m_outbox->rows()) {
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

QCoro::Task<> QuillonKit::flushOutbox()
{
    try {
        auto ready = onTokenReady();
        co_await ready;
        if (m_quietUntilReport) {
            const auto rows = m_outbox->rows();
            if (std::none_of(rows.begin(), rows.end(),
                             [](const OutboxRow& row) { return row.state == OutboxRowState::pending; }))
                co_return;
            auto signIn = signInIfWaiting();
            co_await signIn;
        }
        if (!m_accessToken)
            co_return;
        if (!m_currentSession && hasReportWithoutSession()) {
            try {
                auto start = startSession();
                co_await start;
            } catch (const std::exception& error) {
                qCInfo(lcKitClient) << "no session for the queued reports:" << error.what();
            }
        }
        auto pass = drainOutboxOnce();
        if (co_await pass != Outbox::DrainResult::needsReauth)
            co_return;
        auto renewal = reauthenticate();
        if (!co_await renewal)
            co_return;
        auto again = drainOutboxOnce();
        co_await again;
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "the outbox was not drained:" << error.what();
    }
}

QCoro::Task<Outbox::DrainResult> QuillonKit::drainOutboxOnce()
{
    // A pass under way took its rows before this caller's came: this one waits for it and then
    // makes its own, so that a caller who asks after its row was queued finds it tried.
    while (const auto running = m_drainFlight) {
        auto ended = running->wait();
        co_await ended;
    }
    const auto flight = std::make_shared<SharedFlight<bool>>(kitThread());
    m_drainFlight = flight;
    // Every row of this pass goes with the token and session of its start.
    const SendContext context{m_config, m_accessToken, currentSessionId()};
    auto pass = [self = shared_from_this(), context] {
        return self->m_outbox->drain([&](const OutboxRow& row) { self->sendRowFromPool(row, context); });
    };
    std::exception_ptr failure;
    Outbox::DrainResult result = Outbox::DrainResult::done;
    try {
        result = co_await runOnIoPool(std::move(pass));
    } catch (...) {
        failure = std::current_exception();
    }
    m_drainFlight.reset();
    flight->finish(true);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

void QuillonKit::sendRowFromPool(const OutboxRow& row, const SendContext& context)
{
    // The drain blocks its pool thread; the send itself runs on the kit's thread.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> sent = done->get_future();
    kitThread().post([self = shared_from_this(), row, context, done] {
        auto send = [](std::shared_ptr<QuillonKit> kit, OutboxRow one, SendContext with,
                       std::shared_ptr<std::promise<void>> promise) -> QCoro::Task<> {
            try {
                auto task = kit->sendRow(std::move(one), std::move(with));
                co_await task;
                promise->set_value();
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        };
        send(self, row, context, done);
    });
    sent.get();
}

QCoro::Task<> QuillonKit::sendRow(OutboxRow row, SendContext context)
{
    // A report the service took earlier only lacks attachments.
    if (row.reportId) {
        auto rest = sendAttachments(row, {}, context);
        co_await rest;
        co_return;
    }
    const QByteArray payload = row.type == u"bug_report"
        ? outboxSend::payloadWithSession(row.payload, context.sessionId)
        : row.payload;
    std::exception_ptr failure;
    QByteArray answer;
    try {
        auto exchange = kitRequests::exchange(
            *m_parts.transport, outboxSend::rowRequest(context.config, row, payload, context.accessToken));
        answer = co_await exchange;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const std::optional<HttpAnswer> refused = httpAnswerOf(failure);
        if (refused && refused->statusCode == 401)
            throw OutboxDeferral(OutboxDeferral::Reason::unauthorized);
        if (gateErrors::from(failure)) {
            auto gate = onTesterGate();
            co_await gate;
        }
        std::rethrow_exception(failure);
    }
    if (row.attachments && !row.attachments->empty()) {
        auto attachments = sendAttachments(row, answer, context);
        co_await attachments;
    }
}

QCoro::Task<> QuillonKit::sendAttachments(const OutboxRow& row, const QByteArray& answer, const SendContext& context)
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
        m_outbox->noteReportId(row.localId, reportId);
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
            auto exchange = kitRequests::exchange(*m_parts.transport, std::move(request));
            co_await exchange;
            m_outbox->noteAttachmentSent(row.localId, index);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<> QuillonKit::dispose()
{
    m_disposed = true;
    stopDrainLoop();
    m_connectivity.reset();
    const qint64 seconds = foregroundSeconds();
    try {
        auto end = endSession(EndSessionReason::completed, std::nullopt, std::nullopt, seconds);
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on disposal:" << error.what();
    }
    m_trail.dropWaiting();
    std::lock_guard lock(sharedMutex());
    if (sharedSlot().get() == this)
        sharedSlot().reset();
}

} // namespace tavrin::quillon
