#pragma once

// An event pushed to every connected debug client: its name ("error_added") and the run-time
// kit's entry it is about, embedded whole as the entry's own JSON object.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct DebugEvent {
    QString event;
    QJsonObject entry;

    QJsonObject toJson() const;
    // Both keys required. Throws json::DecodeError.
    static DebugEvent fromJson(const QJsonValue& value);
};

} // namespace tavrin
