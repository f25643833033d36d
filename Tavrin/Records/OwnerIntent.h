#pragma once

// What the owner says the project is for; the next analysis takes it into account.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct OwnerIntent {
    QString text;
    std::optional<QString> updatedAt;

    static OwnerIntent fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const OwnerIntent&) const = default;
};

} // namespace tavrin
