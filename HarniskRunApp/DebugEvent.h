#pragma once

// What a debug client is sent when the kit has recorded an error: {"entry": …, "event":
// "error_added"}.

#include "HarniskRunApp/ErrorEntry.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::runapp {

struct DebugEvent {
    QString event;
    ErrorEntry entry;

    static DebugEvent fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
