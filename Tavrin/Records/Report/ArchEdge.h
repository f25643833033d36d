#pragma once

// A dependency between two architecture layers, named by their labels; nothing checks
// that the labels exist.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct ArchEdge {
    QString from;
    QString to;

    static ArchEdge fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ArchEdge&) const = default;
};

} // namespace tavrin
