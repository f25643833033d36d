#pragma once

// One notification of the tester service to the tester.

#include "QuillonKit/Wire/AnyCodable.h"

#include <QJsonValue>
#include <QString>

#include <map>
#include <optional>

namespace tavrin::quillon {

struct QvnNotification {
    QString id;
    QString type;
    QString title;
    std::optional<QString> body;
    std::optional<QString> relatedBugId;
    bool isRead = false;
    std::optional<QString> createdAt; // as the service writes it
    std::optional<std::map<QString, AnyCodable>> data;

    // The text under `key` in `data`; absent for another kind of value or no such key.
    std::optional<QString> dataString(const QString& key) const;
    static QvnNotification fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
