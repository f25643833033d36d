/*
 * Reads the earlier turns of a phone chat out of a request's JSON text.
 */
#include "Tavrin/Phone/ZurufIncoming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

QList<ZurufIncoming::Turn> ZurufIncoming::history(const std::optional<QString>& requestText)
{
    if (!requestText)
        return {};
    // Text that is not JSON, or has no such array, falls through as empty values and ends in an
    // empty list, just like no request at all.
    const QJsonValue turns = QJsonDocument::fromJson(requestText->toUtf8()).object().value(QStringLiteral("history"));
    QList<Turn> history;
    for (const QJsonValue& turn : turns.toArray()) {
        const QJsonValue question = turn.toObject().value(QStringLiteral("q"));
        const QJsonValue answer = turn.toObject().value(QStringLiteral("a"));
        if (question.isString() && answer.isString())
            history.append({question.toString(), answer.toString()});
    }
    return history;
}

} // namespace tavrin
