#pragma once

// One request of the host application, as the host reported it: method, address (without a user
// name and password), status (absent without an answer), duration and when it was recorded.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct NetworkCaptureEntry {
    QString method;
    QString url;
    std::optional<qint64> statusCode;
    qint64 durationMs = 0;
    QString timestamp; // ISO 8601, UTC, whole seconds

    // Throws json::DecodeError.
    static NetworkCaptureEntry fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // The trail's line for it: "GET https://x/y → 200", or "→ ?" without a status.
    QString breadcrumbMessage() const;

    bool operator==(const NetworkCaptureEntry&) const = default;
};

} // namespace tavrin::quillon
