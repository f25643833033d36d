/*
 * Parses one line as JSON and returns the strings of its image array, or nothing at the first
 * check that fails. Neither their number nor their content is checked, so an empty array gives an
 * empty list.
 */
#include "keypad-helper/src/FrameLine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace tavrin::keypad {

std::optional<QStringList> frameImages(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A missing member reads as undefined, which is no array either.
    const QJsonValue images = document.object().value(QLatin1String("images"));
    if (!images.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue& image : images.toArray()) {
        if (!image.isString())
            return std::nullopt;
        texts.append(image.toString());
    }
    return texts;
}

} // namespace tavrin::keypad
