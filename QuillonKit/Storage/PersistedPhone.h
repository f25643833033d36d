#pragma once

// The locally remembered positive phone answer, under "phone." + project id + "." + tester code:
// the one thing that lets the kit answer "verified" without the network.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct PersistedPhone {
    std::optional<QString> handle;
    std::optional<bool> approved;

    // Throws json::DecodeError.
    static PersistedPhone fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    static QString storageKey(const QString& projectId, const QString& testerCode);

    bool operator==(const PersistedPhone&) const = default;
};

} // namespace tavrin::quillon
