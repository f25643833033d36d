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

#include <chrono>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class QuillonKit;

class QuillonKitSession final {
public:
    explicit QuillonKitSession(QuillonKit& kit);
    QuillonKitSession(const QuillonKitSession&) = delete;
    QuillonKitSession& operator=(const QuillonKitSession&) = delete;

    const std::optional<AnonymousTester>& tester() const;
    bool isAuthenticated() const;
    bool isTokenReady() const;
    std::optional<QString> currentSessionId() const;
    const std::optional<TesterSession>& currentSession() const;
    bool quietUntilReport() const;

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

private:
    friend class QuillonKit;
    friend class QuillonKitLifecycle;

    // refused: the service turned the tester down (401, or it says the token is revoked), and
    // what the kit keeps of the sign-in goes; declined: another definite no, which keeps it.
    enum class MintOutcome { minted, refused, declined, unreachable };

    void signalAuthReady();
    void decideSignIn();
    QCoro::Task<> acquireTokenAndSetup();
    QCoro::Task<MintOutcome> mintToken(QString projectId, QString code);
    void adoptToken(const QJsonValue& answer);
    void discardAuth();
    QCoro::Task<bool> runDeferredSignIn();
    QCoro::Task<bool> runReauthentication();
    QCoro::Task<std::optional<int>> profileStatus(QByteArray* body);
    void bankForegroundSeconds();

    void restorePersistedSession();
    void persistSession(const TesterSession& session);
    QCoro::Task<TesterSession> createServerSession();
    void adoptSession(const TesterSession& session);

    QuillonKit& m_kit;
    // The project and code of the sign-in in force: a re-authentication signs in with these.
    QString m_signInProject;
    QString m_signInCode;
    ReadyLatch m_authReady;
    std::shared_ptr<SharedFlight<bool>> m_signInFlight;
    std::shared_ptr<SharedFlight<bool>> m_reauthFlight;
    std::shared_ptr<SharedFlight<TesterSession>> m_sessionStartFlight;
};

} // namespace tavrin::quillon
