#pragma once

// What triggers a transition: the kind of action and its arguments as named texts.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

namespace tavrin {

struct UITopologyAction {
    QString type;
    QMap<QString, QString> payload;

    QJsonObject toJson() const;
    static UITopologyAction fromJson(const QJsonValue& value);
};

} // namespace tavrin
