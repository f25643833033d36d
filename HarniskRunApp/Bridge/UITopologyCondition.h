#pragma once

// One condition of a transition: what is tested, how it is compared and with what.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct UITopologyCondition {
    QString key;
    QString conditionOperator; // written as "operator"
    QString value;

    QJsonObject toJson() const;
    static UITopologyCondition fromJson(const QJsonValue& value);
};

} // namespace tavrin
