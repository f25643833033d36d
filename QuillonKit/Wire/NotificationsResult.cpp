/*
 * Decodes the list and the unread count; the count is the service's own figure, not derived from
 * the list.
 */
#include "QuillonKit/Wire/NotificationsResult.h"

#include "common/Json.h"

namespace tavrin::quillon {

NotificationsResult NotificationsResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<std::vector<QvnNotification>>(QStringLiteral("notifications")),
            reader.required<qint64>(QStringLiteral("unreadCount"))};
}

} // namespace tavrin::quillon
