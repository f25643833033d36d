// The tester's own account at the service: money, notifications, points and the device token.

#include "QuillonKit/QuillonKitAccount.h"

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitSession.h"
#include "QuillonKit/Wire/KitPath.h"

#include "common/Json.h"

namespace tavrin::quillon {

QCoro::Task<QVNMoney> QuillonKitAccount::getMyMoney()
{
    if (!m_calls.token()) {
        auto ready = m_session.onTokenReady();
        co_await ready;
    }
    KitRequest request = kitRequests::getRequest(m_config, QStringLiteral("/v1/testers/me/compensation"),
                                                 m_calls.token());
    auto sent = m_calls.exchange(std::move(request));
    const QByteArray answer = co_await sent;
    QVNMoney money = QVNMoney::fromAnswer(answer);
    m_moneyMode = money.mode;
    co_return money;
}

QCoro::Task<NotificationsResult> QuillonKitAccount::getMyNotifications(int limit, bool unreadOnly)
{
    const QString path = kitPath::withQuery(
        QStringLiteral("/v1/testers/me/notifications"),
        {{QStringLiteral("limit"), QString::number(limit)},
         {QStringLiteral("unread_only"), unreadOnly ? QStringLiteral("true") : QStringLiteral("false")}});
    auto call = m_calls.getDecoded<NotificationsResult>(path);
    co_return co_await call;
}

QCoro::Task<qint64> QuillonKitAccount::markNotificationsRead(std::optional<QString> id)
{
    auto call = m_calls.postJSON(QStringLiteral("/v1/testers/me/notifications/read"),
                                 json::ObjectWriter().set(QStringLiteral("id"), id).object());
    const QByteArray answer = co_await call;
    // A bare integer: the marked count.
    co_return json::decode<qint64>(json::parseValue(answer), QStringLiteral("marked"));
}

QCoro::Task<TesterPointsResult> QuillonKitAccount::getMyPoints()
{
    auto call = m_calls.getDecoded<TesterPointsResult>(QStringLiteral("/v1/testers/me/points"));
    co_return co_await call;
}

QCoro::Task<RegisterDeviceResponse> QuillonKitAccount::registerDevice(QString deviceToken, QString deviceType,
                                                                      std::optional<QString> deviceModel,
                                                                      std::optional<QString> osVersion,
                                                                      std::optional<QString> appVersion)
{
    const QJsonObject body = json::ObjectWriter()
                                 .set(QStringLiteral("device_token"), deviceToken)
                                 .set(QStringLiteral("device_type"), deviceType)
                                 .set(QStringLiteral("device_model"), deviceModel)
                                 .set(QStringLiteral("os_version"), osVersion)
                                 .set(QStringLiteral("app_version"), appVersion)
                                 .object();
    auto call = m_calls.postDecoded<RegisterDeviceResponse>(QStringLiteral("/v1/testers/me/devices"), body);
    co_return co_await call;
}

} // namespace tavrin::quillon
