#pragma once

// The tester's own account at the service: the money overview, the notifications, the points and
// the device token. A part of the one kit (QuillonKit.h), handed the calls and the session: on the kit's thread, like
// every part. Each call uses the token held now and does not re-authenticate.

#include "QuillonKit/Money/QVNMoney.h"
#include "QuillonKit/Wire/NotificationsResult.h"
#include "QuillonKit/Wire/RegisterDeviceResponse.h"
#include "QuillonKit/Wire/TesterPointsResult.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavrin::quillon {

class HeldTokenCalls;
class QuillonKitSession;
struct QuillonKitConfig;

class QuillonKitAccount final {
public:
    QuillonKitAccount(const QuillonKitConfig& config, HeldTokenCalls& calls, QuillonKitSession& session)
        : m_config(config), m_calls(calls), m_session(session)
    {
    }
    QuillonKitAccount(const QuillonKitAccount&) = delete;
    QuillonKitAccount& operator=(const QuillonKitAccount&) = delete;

    // The tester's money overview; a successful read sets the money mode; before the start-up
    // sign-in has settled it waits for it.
    QCoro::Task<QVNMoney> getMyMoney();
    const std::optional<QString>& moneyMode() const { return m_moneyMode; }

    QCoro::Task<NotificationsResult> getMyNotifications(int limit, bool unreadOnly);
    QCoro::Task<qint64> markNotificationsRead(std::optional<QString> id);
    QCoro::Task<TesterPointsResult> getMyPoints();
    QCoro::Task<RegisterDeviceResponse> registerDevice(QString deviceToken, QString deviceType,
                                                       std::optional<QString> deviceModel,
                                                       std::optional<QString> osVersion,
                                                       std::optional<QString> appVersion);

private:
    const QuillonKitConfig& m_config;
    HeldTokenCalls& m_calls;
    QuillonKitSession& m_session;
    std::optional<QString> m_moneyMode;
};

} // namespace tavrin::quillon
