#pragma once

// The one-time link into the companion phone app: all four members required, the two addresses
// valid URLs; `expiresAt` is kept as the service sends it.

#include <QJsonValue>
#include <QString>
#include <QUrl>

namespace tavrin::quillon {

struct QVNAppLink {
    QString code;
    QUrl url;
    QUrl appUrl;
    QString expiresAt;

    // Throws json::DecodeError.
    static QVNAppLink fromJson(const QJsonValue& value);

    bool operator==(const QVNAppLink&) const = default;
};

} // namespace tavrin::quillon
