/*
 * Turns one line of JSON into a typed record, or into nothing when it does not fit. parse() checks
 * the syntax and the type name, and passes input lines to inputOf(), which requires all three
 * fields with their right types before it builds a record.
 */
#include "Tavrin/Display/Keypad/N3HelperLine.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tavrin {

namespace {

// An index is a whole JSON number within int; 1.5, "1" or 1e12 are not.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is checked before the cast, because converting a double outside int's range is
    // undefined behaviour. The finite test also keeps NaN and infinity out.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -2147483648.0 || number > 2147483647.0)
        return std::nullopt;
    return int(number);
}

std::optional<N3HelperLine> inputOf(const QJsonObject& object)
{
    const QJsonValue kind = object.value(u"kind");
    const std::optional<int> index = wholeNumber(object.value(u"index"));
    const QJsonValue gesture = object.value(u"gesture");
    // A missing field reads as an undefined value, which is no string and no number, so absence
    // and a wrong type are refused alike.
    if (!kind.isString() || !index || !gesture.isString())
        return std::nullopt;
    N3HelperLine line;
    line.type = N3HelperLine::Type::input;
    line.kind = kind.toString();
    line.index = *index;
    line.gesture = gesture.toString();
    return line;
}

} // namespace

std::optional<N3HelperLine> N3HelperLine::parse(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue type = object.value(u"type");
    if (!type.isString())
        return std::nullopt;
    const QString name = type.toString();
    N3HelperLine parsed;
    if (name == u"connected")
        parsed.type = Type::connected;
    else if (name == u"rendered")
        parsed.type = Type::rendered;
    else if (name == u"error") {
        parsed.type = Type::error;
        // A missing or non-string message becomes empty text; the line still counts as an error.
        parsed.message = object.value(u"message").toString();
    } else if (name == u"input")
        return inputOf(object);
    else
        return std::nullopt;
    return parsed;
}

} // namespace tavrin
