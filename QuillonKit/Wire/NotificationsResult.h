#pragma once

// The tester's notifications in the service's order, and how many are unread.

#include "QuillonKit/Wire/QvnNotification.h"

#include <vector>

namespace tavrin::quillon {

struct NotificationsResult {
    std::vector<QvnNotification> notifications;
    qint64 unreadCount = 0;

    static NotificationsResult fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
