#pragma once

// The answer of every automation action: whether it did what was asked, one line about it and
// named result values, all text.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

namespace tavrin {

struct ActionResult {
    bool success = false;
    QString message;
    QMap<QString, QString> output;

    static ActionResult ok(QString message, QMap<QString, QString> output = {});
    static ActionResult failed(QString message);

    // "output" is always written, an empty map as {}.
    QJsonObject toJson() const;
    // All three keys required; every output value must be a string. Throws json::DecodeError.
    static ActionResult fromJson(const QJsonValue& value);
};

} // namespace tavrin
