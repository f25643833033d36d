#pragma once

// A free usage-limit reset the user noted, kept in the configuration's "savedResets".

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct SavedReset {
    QUuid id;
    QString tool; // "Claude" or "Codex"
    QDateTime expiresAt;
    std::optional<QDateTime> usedAt;

    // "id", "tool" and "expiresAt" required; dates as seconds since 2001-01-01.
    static SavedReset fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const SavedReset&) const = default;
};

} // namespace tavrin
