#pragma once

// One thing the project can do and how it does it.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

namespace tavrin {

struct Capability {
    QString name;
    QString detail;
    std::vector<QString> tags;

    static Capability fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Capability&) const = default;
};

} // namespace tavrin
