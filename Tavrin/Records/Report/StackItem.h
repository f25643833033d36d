#pragma once

// A language or tool of the project with its share, a text such as "62%" shown as it is.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct StackItem {
    QString name;
    QString percentage;

    static StackItem fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const StackItem&) const = default;
};

} // namespace tavrin
