#pragma once

// One open thread of a project as the report lists it.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct OpenThread {
    QString icon;
    QString color;
    QString title;
    QString subtitle;

    static OpenThread fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const OpenThread&) const = default;
};

} // namespace tavrin
