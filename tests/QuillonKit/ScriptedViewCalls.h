#pragma once

// Kit calls for the views' models as a test scripts them: answers set beforehand, every call
// written down in order, and a hold that keeps the calls waiting until the test lets them go.

#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/CallHold.h"

#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>

namespace tavrin::quillon::kittest {

struct ViewScript {
    bool hasKit = true;
    bool signedIn = false;
    std::optional<QString> savedCode;
    // The code the service accepts; none accepts nothing.
    std::optional<QString> acceptedCode;
    // Answers of phoneStatus(true), then phoneStatus(false), and of the link wait, in order; the
    // last one repeats.
    std::deque<QVNPhoneStatus> revalidated{QVNPhoneStatus::unknown};
    std::deque<QVNPhoneStatus> stored{QVNPhoneStatus::unknown};
    std::deque<QVNPhoneStatus> linkStatuses{QVNPhoneStatus::unknown};
    bool linkFails = false;
    QVNAccess access = QVNAccess::hidden;
    QStringList calls;
    CallHold hold;
    // The link wait's status checks park on a hold of their own.
    CallHold waitHold;

    static QVNPhoneStatus next(std::deque<QVNPhoneStatus>& answers)
    {
        const QVNPhoneStatus status = answers.front();
        if (answers.size() > 1)
            answers.pop_front();
        return status;
    }
};

inline QString statusName(QVNPhoneStatus status)
{
    switch (status) {
    case QVNPhoneStatus::verified:
        return QStringLiteral("verified");
    case QVNPhoneStatus::awaitingApproval:
        return QStringLiteral("awaitingApproval");
    case QVNPhoneStatus::required:
        return QStringLiteral("required");
    case QVNPhoneStatus::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Statuses stand in the tests' tables by name.
inline QVNPhoneStatus statusNamed(const QString& name)
{
    for (const QVNPhoneStatus status : {QVNPhoneStatus::verified, QVNPhoneStatus::awaitingApproval,
                                        QVNPhoneStatus::required, QVNPhoneStatus::unknown})
        if (statusName(status) == name)
            return status;
    qFatal("no status is named %s", qPrintable(name));
}

inline QCoro::Task<> scriptedSettle(std::shared_ptr<ViewScript> script)
{
    auto passing = script->hold.pass();
    co_await passing;
    // Written once it has passed: what follows in the caller runs before the test looks again.
    script->calls << QStringLiteral("settle");
}

inline QCoro::Task<bool> scriptedSignedIn(std::shared_ptr<ViewScript> script)
{
    co_return script->signedIn;
}

inline QCoro::Task<std::optional<QString>> scriptedSavedCode(std::shared_ptr<ViewScript> script)
{
    co_return script->savedCode;
}

inline QCoro::Task<bool> scriptedLogin(std::shared_ptr<ViewScript> script, QString code)
{
    script->calls << u"login:"_qs + code;
    auto passing = script->hold.pass();
    co_await passing;
    const bool accepted = script->acceptedCode && code.trimmed() == *script->acceptedCode;
    if (accepted)
        script->signedIn = true;
    co_return accepted;
}

inline QCoro::Task<QVNPhoneStatus> scriptedStatus(std::shared_ptr<ViewScript> script, bool revalidate)
{
    auto passing = script->hold.pass();
    co_await passing;
    const QVNPhoneStatus status = ViewScript::next(revalidate ? script->revalidated : script->stored);
    script->calls << (revalidate ? u"status:fresh:"_qs : u"status:stored:"_qs) + statusName(status);
    co_return status;
}

inline QCoro::Task<> scriptedRefresh(std::shared_ptr<ViewScript> script)
{
    script->calls << QStringLiteral("refresh");
    co_return;
}

inline QCoro::Task<QVNAppLink> scriptedLink(std::shared_ptr<ViewScript> script)
{
    script->calls << QStringLiteral("link");
    auto passing = script->hold.pass();
    co_await passing;
    if (script->linkFails)
        throw QuillonKitError::httpStatus(503, QStringLiteral("down"));
    co_return QVNAppLink{QStringLiteral("c-1"), QUrl(QStringLiteral("https://example.test/link/c-1")),
                         QUrl(QStringLiteral("qvn://link/c-1")), QStringLiteral("2026-03-02T09:15:00Z")};
}

inline QCoro::Task<QVNPhoneStatus> scriptedLinkStatus(std::shared_ptr<ViewScript> script)
{
    auto passing = script->waitHold.pass();
    co_await passing;
    const QVNPhoneStatus status = ViewScript::next(script->linkStatuses);
    script->calls << u"wait:"_qs + statusName(status);
    co_return status;
}

inline KitViewCalls scriptedCalls(const std::shared_ptr<ViewScript>& script)
{
    KitViewCalls calls;
    calls.hasKit = [script] { return script->hasKit; };
    calls.settleSignIn = [script] { return scriptedSettle(script); };
    calls.isSignedIn = [script] { return scriptedSignedIn(script); };
    calls.savedTesterCode = [script] { return scriptedSavedCode(script); };
    calls.loginAnonymous = [script](QString code) { return scriptedLogin(script, std::move(code)); };
    calls.phoneStatus = [script](bool revalidate) { return scriptedStatus(script, revalidate); };
    calls.refreshAccess = [script](bool) { return scriptedRefresh(script); };
    calls.createLink = [script] { return scriptedLink(script); };
    calls.linkStatus = [script] { return scriptedLinkStatus(script); };
    calls.currentAccess = [script] { return script->access; };
    return calls;
}

} // namespace tavrin::quillon::kittest
