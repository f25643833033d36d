#pragma once

// A crash of an earlier run, waiting in the crash cache ("crash_cache") to be filed.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct CachedCrash {
    QString id; // lower-case UUID
    QString summary;
    QString details;
    QString createdAt; // ISO 8601, UTC, whole seconds: when it entered the cache

    // Throws json::DecodeError.
    static CachedCrash fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const CachedCrash&) const = default;
};

} // namespace tavrin::quillon
