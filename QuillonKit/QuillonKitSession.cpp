// The session part: the sign-in and token, the phone confirmation and access, the testing sessions
// and the paid foreground clock.

#include "QuillonKit/QuillonKitSession.h"

#include "QuillonKit/KitShared.h"
#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitPause.h"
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

namespace {

// Tries within one mintToken call. The pause doubles after each failed try, so a sixth try would
// add a wait of 16 seconds.
constexpr int mintAttempts = 5;
// Twelve hours, measured from the last recorded activity and not from the session's start.
constexpr qint64 sessionLifetimeSeconds = 43'200;
constexpr std::chrono::milliseconds profileTimeout{8'000};

// Folds an absent value and a malformed one into nullopt, so a damaged record counts as one that
// was not stored. restorePersistedSession decodes for itself because it has to tell the two apart.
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

// The sign-in project and code start from the configuration, so a deferred sign-in or a
// re-authentication has something to send before any sign-in has succeeded. The shared part is
// held by reference and has to outlive this object.
QuillonKitSession::QuillonKitSession(KitShared& shared, std::function<QCoro::Task<>()> flushOutbox)
    : m_shared(shared),
      m_flushOutbox(std::move(flushOutbox)),
      m_signInProject(shared.config().projectId),
      m_signInCode(shared.config().testerCode),
      m_authReady(kitThread())
{
}

const std::optional<AnonymousTester>& QuillonKitSession::tester() const
{
    return m_tester;
}

// A reference to the member itself: a sign-in or a logout changes what it shows, so copy the token
// if it must stay the same across a co_await.
const std::optional<QString>& QuillonKitSession::token() const
{
    return m_accessToken;
}

bool QuillonKitSession::isAuthenticated() const
{
    return m_accessToken.has_value();
}

// Ready means that a sign-in has settled, not that it succeeded; isAuthenticated tells whether a
// token is held.
bool QuillonKitSession::isTokenReady() const
{
    return m_authReady.isSet();
}

const std::optional<TesterSession>& QuillonKitSession::currentSession() const
{
    return m_currentSession;
}

bool QuillonKitSession::quietUntilReport() const
{
    return m_quietUntilReport;
}

std::optional<QString> QuillonKitSession::currentSessionId() const
{
    if (!m_currentSession)
        return std::nullopt;
    return m_currentSession->id;
}

// ---- token readiness

QCoro::Task<> QuillonKitSession::onTokenReady()
{
    co_await m_authReady.wait();
}

void QuillonKitSession::signalAuthReady()
{
    m_authReady.set();
}

// ---- sign-in and token

void QuillonKitSession::decideSignIn()
{
    // Has to run before settleSignIn, which reads the flag: left at its default of false, the flag
    // would let the start-up sign in at once. Without session syncing the kit stays quiet unless
    // an approved phone is stored; a record that is missing, broken or without the approval counts
    // as not approved.
    if (m_shared.config().syncSessions) {
        m_quietUntilReport = false;
        return;
    }
    const auto phone = decoded<PersistedPhone>(m_shared.readStored(m_shared.key("phone.")).value);
    m_quietUntilReport = !(phone && phone->approved == true);
}

QCoro::Task<> QuillonKitSession::settleSignIn()
{
    if (const auto stored = decoded<PersistedAuth>(m_shared.readStored(m_shared.key("auth.")).value)) {
        // A token close to its end is dropped here instead of being sent and refused. discardAuth
        // also takes the stored session and phone record with it, and the mint below then starts
        // over unless the kit is quiet.
        if (tokenExpiry::expiresSoon(stored->accessToken, m_shared.now())) {
            discardAuth();
        } else {
            m_accessToken = stored->accessToken;
            m_tester = AnonymousTester{stored->testerId, stored->testerCode, stored->projectId};
            // The stored sign-in may come from an invite code and differ from the configuration; a
            // later re-authentication has to renew that tester, not the configured one.
            m_signInProject = stored->projectId;
            m_signInCode = stored->testerCode;
        }
    }
    if (!m_accessToken && !m_quietUntilReport) {
        auto mint = mintToken(m_shared.config().projectId, m_shared.config().testerCode);
        co_await mint;
    }
    // Set even when no token was won. Calls waiting in authedJSON would otherwise hang for as long
    // as sign-in fails.
    signalAuthReady();
}

// Project and code are taken by value because the callers pass members: a login or logout while
// the exchange is suspended cannot change what this run sends or records.
QCoro::Task<QuillonKitSession::MintOutcome> QuillonKitSession::mintToken(QString projectId, QString code)
{
    const QJsonObject body{{QStringLiteral("projectId"), projectId}, {QStringLiteral("code"), code}};
    // A released kit tries no more: its exchange and its pause end at once, and so does this.
    for (int attempt = 0; attempt < mintAttempts && !m_shared.released(); ++attempt) {
        try {
            KitRequest request = kitRequests::jsonRequest(m_shared.config(), QStringLiteral("/auth/tester/anonymous"),
                                                          "POST", body, std::nullopt);
            auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
            const QByteArray answer = co_await exchange;
            const auto response = kitRequests::decodeAnswer<AnonymousAuthResponse>(answer);
            m_accessToken = response.accessToken;
            m_tester = response.tester;
            m_signInProject = projectId;
            m_signInCode = code;
            m_shared.writeStored(
                m_shared.key("auth."),
                PersistedAuth{response.accessToken, response.tester.id, response.tester.code, response.tester.projectId}
                    .toJson());
            // Comes after the new token is in place, so that rows turned down earlier are tried
            // again with it.
            m_shared.outbox().giveRefusedRowsAnotherTry();
            co_return MintOutcome::minted;
        } catch (const QuillonKitError& error) {
            // The service turned these credentials down; asking again gets the same answer. A
            // 408 or 429 is the way being busy, tried again like a 5xx.
            if (error.revokesSignIn())
                co_return MintOutcome::refused;
            // The order of the checks matters, since a 401 is a client error too and has to be
            // caught above as refused. A 404 ends here as declined; a 429 or a 503 passes all the
            // checks and goes on to the pause.
            if (error.isClientError() && !error.isBusy())
                co_return MintOutcome::declined;
            // Nothing was sent, and nothing would be on a second try.
            if (error.kind() == QuillonKitError::Kind::invalidURL)
                co_return MintOutcome::unreachable;
        } catch (const std::exception& error) {
            // A failure caused by the kit's release is not logged as a failed sign-in; the loop
            // ends and the outcome is unreachable.
            if (m_shared.released())
                break;
            qCInfo(lcKitClient) << "sign-in attempt" << attempt + 1 << "failed:" << error.what();
        }
        if (attempt + 1 < mintAttempts) {
            // The shift gives pauses of 1, 2, 4 and 8 seconds after the first four tries, 15
            // seconds in all. The fifth is not followed by one, as nothing would come after it.
            auto wait = m_shared.pause(std::chrono::seconds(1 << attempt));
            co_await wait;
        }
    }
    // Reached when the tries run out or the kit is released. Neither says anything about the
    // credentials, so callers keep what is stored.
    co_return MintOutcome::unreachable;
}

// Token, tester, session and phone record go together, in memory and in storage, because the
// session and the approval belong to the tester who is dropped. The sign-in project and code and
// the saved invite code stay, so a later mintToken can still sign in.
void QuillonKitSession::discardAuth()
{
    m_accessToken.reset();
    m_tester.reset();
    m_currentSession.reset();
    m_shared.removeStored(m_shared.key("auth."));
    m_shared.removeStored(m_shared.key("session."));
    m_shared.removeStored(m_shared.key("phone."));
}

// One try without retries, unlike mintToken. Members and storage change only after the answer has
// been decoded, so a wrong code or a lost connection leaves the earlier sign-in in force. Spaces
// around the code are cut: " AB12 " is sent as "AB12", and a code of spaces alone returns false
// without a request.
QCoro::Task<bool> QuillonKitSession::loginAnonymous(QString code, std::optional<QString> projectId)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        co_return false;
    const QString project = projectId.value_or(m_shared.config().projectId);
    const QJsonObject body{{QStringLiteral("projectId"), project}, {QStringLiteral("code"), trimmed}};
    AnonymousAuthResponse response;
    try {
        KitRequest request = kitRequests::jsonRequest(m_shared.config(), QStringLiteral("/auth/tester/anonymous"),
                                                      "POST", body, std::nullopt);
        auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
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
    m_shared.writeStored(
        m_shared.key("auth."),
        PersistedAuth{response.accessToken, response.tester.id, response.tester.code, response.tester.projectId}
            .toJson());
    // Kept under a key of its own, apart from the token record, so it outlives discardAuth;
    // logoutTester removes it.
    m_shared.writeStored(m_shared.key("saved_code."), trimmed);
    // An invite-code sign-in can finish before the start-up one has settled; calls waiting for a
    // token can go on from here.
    signalAuthReady();
    m_shared.outbox().giveRefusedRowsAnotherTry();
    co_return true;
}

QCoro::Task<> QuillonKitSession::logoutTester()
{
    m_accessToken.reset();
    m_tester.reset();
    // Back to the configured credentials: otherwise the next re-authentication would sign the
    // departed tester in again.
    m_signInProject = m_shared.config().projectId;
    m_signInCode = m_shared.config().testerCode;
    m_shared.removeStored(m_shared.key("auth."));
    m_shared.removeStored(m_shared.key("saved_code."));
    m_shared.removeStored(m_shared.key("phone."));
    auto hide = m_shared.onAccessModel([](QVNAccessModel& model) { model.hide(); });
    co_await hide;
}

std::optional<QString> QuillonKitSession::savedTesterCode()
{
    return decoded<QString>(m_shared.readStored(m_shared.key("saved_code.")).value);
}

// Ends the quiet state by signing in, once for all callers that arrive together. It returns
// nothing about success; a caller finds that out from the token or from its next call.
QCoro::Task<> QuillonKitSession::signInIfWaiting()
{
    // The running flight is checked before the quiet flag. runDeferredSignIn clears the flag while
    // its access refresh is still under way, and a caller that looked at the flag first would go
    // on too early.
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
    // The member is cleared before the waiters are let go, so one that asks again as soon as it
    // resumes starts a new run instead of joining a finished one. The local pointer keeps the
    // flight alive for finish.
    m_signInFlight.reset();
    flight->finish(signedIn);
}

QCoro::Task<bool> QuillonKitSession::runDeferredSignIn()
{
    // loginAnonymous may have brought a token while the kit was quiet; then no second sign-in is
    // made.
    if (!m_accessToken) {
        auto mint = mintToken(m_signInProject, m_signInCode);
        co_await mint;
    }
    // The quiet flag stays set after a failed sign-in, so the next call to signInIfWaiting tries
    // again.
    if (!m_accessToken)
        co_return false;
    // Has to be cleared before refreshAccess, which in the quiet state returns the model's present
    // access without asking the service.
    m_quietUntilReport = false;
    auto access = refreshAccess(true);
    co_await access;
    co_return true;
}

// Several calls answered with 401 at about the same time lead to one sign-in: the first runs it,
// the others wait for its result and then repeat their requests with the same new token.
QCoro::Task<bool> QuillonKitSession::reauthenticate()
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

QCoro::Task<bool> QuillonKitSession::runReauthentication()
{
    // Signs in again as the tester is signed in; what the kit keeps goes only when the service
    // itself refuses that sign-in, never because it could not be reached.
    auto mint = mintToken(m_signInProject, m_signInCode);
    const MintOutcome outcome = co_await mint;
    if (outcome == MintOutcome::refused)
        discardAuth();
    // A declined or unreachable sign-in also gives false, but token and records stay, so a later
    // call can try again.
    co_return outcome == MintOutcome::minted;
}

// Separate from the tester sign-in: the request carries no bearer, the answer goes to the caller
// and no member or stored record changes. Failures are thrown, not turned into a result.
QCoro::Task<LoginResponse> QuillonKitSession::login(QString email, QString password)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
    KitRequest request = kitRequests::jsonRequest(m_shared.config(), QStringLiteral("/auth/login"), "POST", body,
                                                  std::nullopt);
    auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
    const QByteArray answer = co_await exchange;
    co_return kitRequests::decodeAnswer<LoginResponse>(answer);
}

QCoro::Task<bool> QuillonKitSession::checkHealth()
{
    try {
        KitRequest request;
        request.url = kitRequests::address(m_shared.config(), QStringLiteral("/health"));
        // Sent straight through the transport so that the status can be judged here. Anything
        // outside 200 to 299, and any exception on the way, counts as unhealthy.
        auto sent = m_shared.parts().transport->send(std::move(request));
        const KitResponse response = co_await sent;
        co_return response.statusCode >= 200 && response.statusCode <= 299;
    } catch (const std::exception&) {
        co_return false;
    }
}

// ---- the authorised call

QCoro::Task<QByteArray> QuillonKitSession::authedJSON(QString path, QByteArray method, QJsonObject body,
                                                      kitRequests::Headers extraHeaders)
{
    // Waits only when no token is held. The wait can end without one; the request is then made all
    // the same, and a 401 in answer leads to the renewal below.
    if (!m_accessToken) {
        auto ready = onTokenReady();
        co_await ready;
    }
    std::exception_ptr failure;
    try {
        KitRequest request = kitRequests::jsonRequest(m_shared.config(), path, method, body, m_accessToken,
                                                      extraHeaders);
        auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
        co_return co_await exchange;
    } catch (...) {
        // The exception is set aside because C++ does not allow co_await inside a catch block, and
        // both reactions below have to await.
        failure = std::current_exception();
    }
    const std::optional<HttpAnswer> answer = httpAnswerOf(failure);
    if (answer && answer->statusCode == 401) {
        auto renewal = reauthenticate();
        const bool renewed = co_await renewal;
        // Without a renewal the caller gets the service's first refusal, with its text, and not
        // the reason the sign-in failed.
        if (!renewed)
            throw QuillonKitError::httpStatus(401, answer->bodyText);
        // Built anew because the first request carries the old token. This second try stands
        // outside the try block, so whatever it throws, another 401 included, goes straight to the
        // caller and there is no loop.
        KitRequest again = kitRequests::jsonRequest(m_shared.config(), path, method, body, m_accessToken, extraHeaders);
        auto exchange = kitRequests::exchange(*m_shared.parts().transport, std::move(again));
        co_return co_await exchange;
    }
    // A gate refusal closes the tester's access first and is then still thrown: the caller has to
    // know that its request was not carried out.
    if (gateErrors::from(failure)) {
        auto gate = onTesterGate();
        co_await gate;
    }
    std::rethrow_exception(failure);
}

// ---- phone confirmation and access

QCoro::Task<std::optional<int>> QuillonKitSession::profileStatus(QByteArray* body)
{
    // An error status comes back as a number so that phoneStatus can act on a 401 or 404; nullopt
    // means that no answer came. The body is written through the pointer after a suspension, so
    // the caller's buffer has to live until this task is done.
    try {
        KitRequest request = kitRequests::getRequest(m_shared.config(), QStringLiteral("/v1/testers/me/profile"),
                                                     m_accessToken);
        request.timeout = profileTimeout;
        auto sent = m_shared.parts().transport->send(std::move(request));
        const KitResponse response = co_await sent;
        *body = response.body;
        co_return response.statusCode;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the profile could not be asked for:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<QVNPhoneStatus> QuillonKitSession::phoneStatus(bool revalidate)
{
    const auto stored = decoded<PersistedPhone>(m_shared.readStored(m_shared.key("phone.")).value);
    const bool approved = stored && stored->approved == true;
    // The answer for when the service cannot be asked or gives nothing usable: what storage says,
    // verified or unknown. An outage, say a 503, therefore does not take access from a tester with
    // a stored approval.
    const QVNPhoneStatus fallback = approved ? QVNPhoneStatus::verified : QVNPhoneStatus::unknown;
    if (approved && !revalidate)
        co_return QVNPhoneStatus::verified;
    if (!m_accessToken)
        co_return fallback;
    QByteArray body;
    auto ask = profileStatus(&body);
    std::optional<int> status = co_await ask;
    // One renewal and one more question. An empty status compares unequal to both numbers, so a
    // request that got no answer does not start a sign-in.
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
    // Both flags have to be present and true; an absent one counts as no.
    if (profile->phoneVerified == true && profile->approved == true) {
        m_shared.writeStored(m_shared.key("phone."), PersistedPhone{profile->handle, true}.toJson());
        co_return QVNPhoneStatus::verified;
    }
    // A definite no from the service overrules the stored approval, which would otherwise answer
    // verified the next time without a request. A verified phone without approval gives
    // awaitingApproval, anything else required.
    forgetPhone();
    co_return profile->phoneVerified == true ? QVNPhoneStatus::awaitingApproval : QVNPhoneStatus::required;
}

void QuillonKitSession::forgetPhone()
{
    m_shared.removeStored(m_shared.key("phone."));
}

std::optional<QString> QuillonKitSession::phoneHandle()
{
    const auto stored = decoded<PersistedPhone>(m_shared.readStored(m_shared.key("phone.")).value);
    return stored ? stored->handle : std::nullopt;
}

QCoro::Task<QVNAccess> QuillonKitSession::refreshAccess(bool revalidate)
{
    // The value returned in the quiet state when there is no access model to read.
    QVNAccess access = QVNAccess::hidden;
    if (m_quietUntilReport) {
        auto read = m_shared.onAccessModel([&access](QVNAccessModel& model) { access = model.access(); });
        co_await read;
        co_return access;
    }
    qint64 generation = 0;
    // The generation is read before the service is asked and handed to publish with the result, so
    // the model can tell whether it has changed while the request was under way.
    auto readGeneration = m_shared.onAccessModel(
        [&generation](QVNAccessModel& model) { generation = model.generation(); });
    co_await readGeneration;
    auto ask = phoneStatus(revalidate);
    const QVNPhoneStatus status = co_await ask;
    // Read after phoneStatus, which has just stored the handle if the service was asked.
    const std::optional<QString> handle = status == QVNPhoneStatus::verified ? phoneHandle() : std::nullopt;
    // Without a model the access is what the status says.
    access = status == QVNPhoneStatus::verified ? QVNAccess::ready : QVNAccess::hidden;
    auto publish = m_shared.onAccessModel(
        [&](QVNAccessModel& model) { access = model.publish(status, handle, generation); });
    // The closure holds references to locals of this coroutine, so it has to be awaited before
    // they go; the model's own verdict then replaces the access worked out above.
    co_await publish;
    co_return access;
}

QCoro::Task<std::optional<QString>> QuillonKitSession::testerHandle()
{
    std::optional<QString> handle;
    auto read = m_shared.onAccessModel([&handle](QVNAccessModel& model) { handle = model.handle(); });
    co_await read;
    co_return handle;
}

QCoro::Task<> QuillonKitSession::onTesterGate()
{
    // With the record gone, the next phoneStatus asks the service even without revalidate, instead
    // of answering from the old approval.
    forgetPhone();
    auto hide = m_shared.onAccessModel([](QVNAccessModel& model) { model.hide(); });
    co_await hide;
}

QCoro::Task<QVNAppLink> QuillonKitSession::linkWithQvnApp()
{
    // A quiet kit may hold no token yet, and the link call is made as a signed-in tester. Outside
    // the quiet state this returns at once, or after a sign-in already running.
    auto signIn = signInIfWaiting();
    co_await signIn;
    auto call = authedJSON(QStringLiteral("/v1/testers/me/phone/link"), "POST",
                           AppLinkBody{m_shared.config().projectId}.toJson());
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<QVNAppLink>(answer);
}

QCoro::Task<QVNPhoneStatus> QuillonKitSession::checkQvnAppLink()
{
    // Asks the service even if an approval is stored, since the point is to learn what the link
    // has changed.
    auto ask = phoneStatus(true);
    const QVNPhoneStatus status = co_await ask;
    if (status != QVNPhoneStatus::verified)
        co_return status;
    // A failure to start the session is only logged, so that it does not keep the outbox from
    // being flushed below.
    if (!m_currentSession) {
        try {
            auto start = startSession();
            co_await start;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "no session after the phone link:" << error.what();
        }
    }
    auto flush = m_flushOutbox();
    co_await flush;
    co_return status;
}

// ---- testing sessions

void QuillonKitSession::restorePersistedSession()
{
    // Storage that cannot be read, or a record that cannot be decoded, is left alone. The record
    // is removed only when it decodes and its last activity is missing, unparsable or too long
    // ago.
    const KitShared::StoredRead read = m_shared.readStored(m_shared.key("session."));
    if (read.unreadable || !read.value)
        return;
    std::optional<PersistedSession> stored;
    try {
        stored = json::decode<PersistedSession>(*read.value, {});
    } catch (const json::DecodeError&) {
        return; // left in storage as it is
    }
    const auto lastActive = stored->lastActiveAt ? kitTime::parseMillisText(*stored->lastActiveAt) : std::nullopt;
    // Activity 11 hours ago is 39,600 seconds and keeps the session; exactly 12 hours no longer
    // does. A time ahead of the clock gives a negative difference and keeps it too.
    if (lastActive && lastActive->secsTo(m_shared.now()) < sessionLifetimeSeconds) {
        // Restoring does not go through adoptSession: the paid clock is not started and the stored
        // activity time is not renewed.
        m_currentSession = TesterSession{stored->id, stored->projectId, stored->testerId, stored->startedAt,
                                         std::nullopt};
        return;
    }
    m_shared.removeStored(m_shared.key("session."));
}

void QuillonKitSession::persistSession(const TesterSession& session)
{
    // Each call stamps the present time as the last activity, so persisting a running session
    // again also extends the time in which a later run can restore it.
    const PersistedSession stored{session.id, session.projectId, session.testerId, session.startedAt,
                                  kitTime::millisText(m_shared.now())};
    m_shared.writeStored(m_shared.key("session."), stored.toJson());
}

// Returns the current session, joins a start already running or creates one, in that order, so
// callers that overlap do not open two sessions.
QCoro::Task<TesterSession> QuillonKitSession::startSession()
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
        // Kept so that the flight can be cleared and the waiters given the same failure before it
        // is thrown here; they would otherwise wait on a start that has already ended.
        failure = std::current_exception();
    }
    m_sessionStartFlight.reset();
    if (failure) {
        flight->fail(failure);
        std::rethrow_exception(failure);
    }
    // The waiters' result is handed over before the next line moves the session out.
    flight->finish(*session);
    co_return std::move(*session);
}

QCoro::Task<TesterSession> QuillonKitSession::createServerSession()
{
    // Without syncing the session exists on this device alone: its id is a fresh UUID in lower
    // case without braces, the tester id may be absent, and no request is made.
    if (!m_shared.config().syncSessions) {
        const TesterSession local{QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(),
                                  m_shared.config().projectId, m_tester ? std::optional(m_tester->id) : std::nullopt,
                                  kitTime::millisText(m_shared.now()), std::nullopt};
        adoptSession(local);
        co_return local;
    }
    auto device = m_shared.parts().snapshots->deviceSnapshot();
    const Snapshot deviceFacts = co_await device;
    auto app = m_shared.parts().snapshots->appSnapshot();
    const Snapshot appFacts = co_await app;
    QJsonObject deviceInfo;
    for (auto it = deviceFacts.begin(); it != deviceFacts.end(); ++it)
        deviceInfo.insert(it.key(), it.value());
    QJsonObject body{{QStringLiteral("project_id"), m_shared.config().projectId},
                     {QStringLiteral("device_info"), deviceInfo},
                     {QStringLiteral("sdk_version"), QString::fromUtf16(QuillonKit::sdkVersion)}};
    // The version is sent only if the snapshot has one; the field is left out rather than sent
    // empty.
    if (appFacts.contains(QStringLiteral("version")))
        body.insert(QStringLiteral("app_version"), appFacts.value(QStringLiteral("version")));
    auto call = authedJSON(QStringLiteral("/v1/testers/sessions"), "POST", body);
    const QByteArray answer = co_await call;
    const auto envelope = kitRequests::decodeAnswer<SessionEnvelope>(answer);
    if (const auto& update = envelope.sdkUpdate)
        qCInfo(lcKitClient).noquote() << update->package + u' ' + update->current + u" is outdated — " + update->latest
                + u" is out";
    // Adopted before the task returns, so m_currentSession is already set when startSession lets
    // its waiters go.
    adoptSession(envelope.session);
    co_return envelope.session;
}

// The one place where a new session takes over, whether local or from the service. The clock start
// is overwritten even if it was running, so time from before the session is not paid in it.
void QuillonKitSession::adoptSession(const TesterSession& session)
{
    m_currentSession = session;
    m_reportsCounted = 0;
    // The paid seconds are the new session's own.
    m_accumulatedForegroundSeconds = 0;
    m_clockResumedAt = m_shared.now();
    persistSession(session);
}

QCoro::Task<> QuillonKitSession::endSession(EndSessionReason reason, std::optional<qint64> bugsFound,
                                            std::optional<qint64> tasksCompleted,
                                            std::optional<qint64> foregroundSeconds)
{
    // A precondition: ending without a session is thrown, not ignored.
    if (!m_currentSession)
        throw QuillonKitError::missingActiveSession();
    if (m_shared.config().syncSessions) {
        const QJsonObject body = json::ObjectWriter()
                                     .set(QStringLiteral("ended_at"), kitTime::millisText(m_shared.now()))
                                     .set(QStringLiteral("bugs_found"), bugsFound)
                                     .set(QStringLiteral("tasks_completed"), tasksCompleted)
                                     .set(QStringLiteral("end_reason"), toString(reason))
                                     .set(QStringLiteral("foreground_seconds"), foregroundSeconds)
                                     .object();
        const QString path = QStringLiteral("/v1/testers/sessions/") + kitPath::segment(m_currentSession->id);
        auto call = authedJSON(path, "PUT", body);
        // The service is told first. If this throws, the session stays current and stored and can
        // be ended again; the two lines below run only after success.
        co_await call;
    }
    m_currentSession.reset();
    m_shared.removeStored(m_shared.key("session."));
}

QCoro::Task<> QuillonKitSession::awaitSessionInFlight(std::chrono::milliseconds timeout)
{
    // Waits for a start that is already running, at most for the given time, and does not begin
    // one. The copy keeps the flight alive after startSession clears the member.
    const auto flight = m_sessionStartFlight;
    if (m_currentSession || !flight)
        co_return;
    // The flight is passed as a parameter and not captured: a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object, which the task might outlive.
    auto started = [](std::shared_ptr<SharedFlight<TesterSession>> running) -> QCoro::Task<> {
        co_await running->wait();
    };
    auto bounded = kitPause::endsWithin(started(flight), timeout, m_shared.parts().pause, m_shared.releaseToken());
    co_await bounded;
}

// ---- the paid foreground clock

qint64 QuillonKitSession::foregroundSeconds() const
{
    // Banked seconds plus the running stretch, without changing either. With 120 banked and a
    // resume 30 seconds ago the result is 150; if the system clock has been set back behind the
    // resume, the stretch counts as 0 and the result is 120.
    qint64 running = 0;
    if (m_clockResumedAt)
        running = std::max<qint64>(0, m_clockResumedAt->secsTo(m_shared.now()));
    return m_accumulatedForegroundSeconds + running;
}

// Banks the running stretch and returns that stretch alone, not the session's total. A second
// pause in a row finds no start and returns 0, so no time is counted twice.
qint64 QuillonKitSession::pausePaidClock()
{
    if (!m_clockResumedAt)
        return 0;
    const qint64 stretch = std::max<qint64>(0, m_clockResumedAt->secsTo(m_shared.now()));
    m_accumulatedForegroundSeconds += stretch;
    m_clockResumedAt.reset();
    return stretch;
}

void QuillonKitSession::resumePaidClock()
{
    // A start already set is kept; moving it forward would lose the seconds run since then.
    if (!m_clockResumedAt)
        m_clockResumedAt = m_shared.now();
}

void QuillonKitSession::countReport(int change)
{
    // The change may be negative, when a report is taken back. The count stops at zero: from 1, a
    // change of -2 gives 0.
    m_reportsCounted = std::max<qint64>(0, m_reportsCounted + change);
}

} // namespace tavrin::quillon
