#pragma once

// One project whose cloud and Docker traces still wait for the user: its name and folder (the
// entry's key), when it was deleted (absent for an entry made before the deletion), whether its
// repository belongs to someone else, and the traces still open.

#include "Tavrin/Lifecycle/CloudTrace.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct CleanupEntry {
    QString projectName;
    QString projectPath;
    std::optional<QDateTime> deletedAt;
    bool foreign = false;
    std::vector<CloudTrace> traces;

    // Strict, as stored records are.
    static CleanupEntry fromJson(const QJsonValue& value);
    // A trace that does not decode is dropped and told to `dropped`, the others kept; throws
    // json::DecodeError for a broken entry.
    static CleanupEntry fromJsonKeeping(const QJsonValue& value, const std::function<void(const QString&)>& dropped);
    QJsonObject toJson() const;
    bool operator==(const CleanupEntry&) const = default;
};

} // namespace tavrin
