#pragma once

// One request path of a zone that drew server errors in the period, with its status and count.
// Travels as JSON from the one-shot "errors" command to the application.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::Cloudflare {

struct ErrorPath {
    QString path;
    qint64 status = 0;
    qint64 count = 0;

    static ErrorPath fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ErrorPath&) const = default;
};

} // namespace tavrin::Cloudflare
