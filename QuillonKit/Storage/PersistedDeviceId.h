#pragma once

// The installation's identity under "device_id": a lower-case UUID and when it was made.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct PersistedDeviceId {
    QString id;
    QString createdAt; // ISO 8601, UTC, whole seconds

    // Throws json::DecodeError.
    static PersistedDeviceId fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const PersistedDeviceId&) const = default;
};

} // namespace tavrin::quillon
