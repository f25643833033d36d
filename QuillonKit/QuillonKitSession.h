#pragma once

// The kit's sign-in and testing sessions: the bearer token and the tester it names, the phone
// confirmation and the access it opens, the testing session and the paid foreground clock. A part
// of the one kit (QuillonKit.h): on the kit's thread, like every part. Sign-in, re-authentication
// and session start are single-flight: callers that come while one runs share its outcome and go
// on in the order in which they came.

#include "QuillonKit/Access/QVNAccess.h"
#include "QuillonKit/Access/QVNAppLink.h"
#include "QuillonKit/Access/QVNPhoneStatus.h"
#include "QuillonKit/AnonymousTester.h"
#include "QuillonKit/EndSessionReason.h"
#include "QuillonKit/ReadyLatch.h"
#include "QuillonKit/SharedFlight.h"
#include "QuillonKit/TesterSession.h"
#include "QuillonKit/Wire/KitRequests.h"
#include "QuillonKit/Wire/LoginResponse.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class KitShared;

class QuillonKitSession final {
public:
    // `flushOutbox` sends what the outbox holds once a phone link opens the way.
    QuillonKitSession(KitShared& shared, std::function<QCoro::Task<>()> flushOutbox);
    QuillonKitSession(const QuillonKitSession&) = delete;
    QuillonKitSession& operator=(const QuillonKitSession&) = delete;

    // The bearer token held now; the calls read it at each call (HeldTokenCalls.h).
    const std::optional<QString>& token() const;
    const std::optional<AnonymousTester>& tester() const;
    bool isAuthenticated() const;
    bool isTokenReady() const;
    std::optional<QString> currentSessionId() const;
    const std::optional<TesterSession>& currentSession() const;
    bool quietUntilReport() const;

    // The start-up: whether to sign in at once (decideSignIn), the session stored by an earlier
    // run, and the sign-in itself with a stored token or a new one; token readiness is set when
    // it has settled, with or without a token.
    void decideSignIn();
    void restorePersistedSession();
    QCoro::Task<> settleSignIn();

    // Token readiness: returns once the start-up sign-in has settled, with or without a token.
    QCoro::Task<> onTokenReady();

    // Sign-in and token.
    QCoro::Task<bool> loginAnonymous(QString code, std::optional<QString> projectId);
    QCoro::Task<> logoutTester();
    std::optional<QString> savedTesterCode();
    QCoro::Task<> signInIfWaiting();
    QCoro::Task<LoginResponse> login(QString email, QString password);
    QCoro::Task<bool> checkHealth();
    QCoro::Task<bool> reauthenticate();

    // The service's answer to an authorised call (JSON body, bearer, one re-authentication on 401,
    // the gate reaction on a 403 gate refusal); throws what the request layer throws.
    QCoro::Task<QByteArray> authedJSON(QString path, QByteArray method, QJsonObject body,
                                       kitRequests::Headers extraHeaders = {});

    // Phone confirmation and access.
    QCoro::Task<QVNPhoneStatus> phoneStatus(bool revalidate);
    void forgetPhone();
    QCoro::Task<QVNAccess> refreshAccess(bool revalidate);
    QCoro::Task<std::optional<QString>> testerHandle();
    QCoro::Task<> onTesterGate();
    QCoro::Task<QVNAppLink> linkWithQvnApp();
    QCoro::Task<QVNPhoneStatus> checkQvnAppLink();
    std::optional<QString> phoneHandle();

    // Testing sessions.
    QCoro::Task<TesterSession> startSession();
    QCoro::Task<> endSession(EndSessionReason reason, std::optional<qint64> bugsFound,
                             std::optional<qint64> tasksCompleted, std::optional<qint64> foregroundSeconds);
    QCoro::Task<> awaitSessionInFlight(std::chrono::milliseconds timeout);

    // The paid foreground clock, counted per session (QuillonKitLifecycle.cpp).
    qint64 foregroundSeconds() const;
    qint64 pausePaidClock();
    // Starts the clock again unless it runs; a new session starts it too.
    void resumePaidClock();
    void persistSession(const TesterSession& session);

    // The reports queued in the current session (the session-end questionnaire takes its own
    // back); a new session starts from none.
    qint64 reportsCounted() const { return m_reportsCounted; }
    void countReport(int change);

private:
    // refused: the service turned the tester down (401, or it says the token is revoked), and
    // what the kit keeps of the sign-in goes; declined: another definite no, which keeps it.
    enum class MintOutcome { minted, refused, declined, unreachable };

    void signalAuthReady();
    QCoro::Task<MintOutcome> mintToken(QString projectId, QString code);
    void adoptToken(const QJsonValue& answer);
    void discardAuth();
    QCoro::Task<bool> runDeferredSignIn();
    QCoro::Task<bool> runReauthentication();
    QCoro::Task<std::optional<int>> profileStatus(QByteArray* body);

    QCoro::Task<TesterSession> createServerSession();
    void adoptSession(const TesterSession& session);

    KitShared& m_shared;
    std::function<QCoro::Task<>()> m_flushOutbox;
    std::optional<QString> m_accessToken;
    std::optional<AnonymousTester> m_tester;
    std::optional<TesterSession> m_currentSession;
    // Until the first report, the kit signs in only when asked to (decideSignIn).
    bool m_quietUntilReport = false;
    qint64 m_reportsCounted = 0;
    // The paid clock: the seconds banked in the session and the start of the running stretch.
    qint64 m_accumulatedForegroundSeconds = 0;
    std::optional<QDateTime> m_clockResumedAt;
    // The project and code of the sign-in in force: a re-authentication signs in with these.
    QString m_signInProject;
    QString m_signInCode;
    ReadyLatch m_authReady;
    std::shared_ptr<SharedFlight<bool>> m_signInFlight;
    std::shared_ptr<SharedFlight<bool>> m_reauthFlight;
    std::shared_ptr<SharedFlight<TesterSession>> m_sessionStartFlight;
};

} // namespace tavrin::quillon
