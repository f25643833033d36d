/*
 * Turns JSON text into values, gives checked access to an object's members, and writes values back
 * as text. The reader's date methods go through the header's typed templates, so a missing member,
 * a null or a wrong type is handled there, and a failure surfaces as a DecodeError, with the
 * member's path where a member was read. The part count needs no parser, so requireParts can
 * refuse a text before parseValue or parseObject builds anything from it.
 */
#include "common/Json.h"

#include "common/Dates.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace tavrin::json {

// The article is part of each text because callers place it straight after "found".
QString typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        return QStringLiteral("nothing");
    }
    return QStringLiteral("an unknown value");
}

ObjectReader::ObjectReader(const QJsonValue& value, const QString& path) : m_path(path)
{
    // Null is refused here too: with an empty path the text reads "value: expected an object,
    // found null".
    if (!value.isObject())
        throw DecodeError(QStringLiteral("%1: expected an object, found %2")
                              .arg(path.isEmpty() ? QStringLiteral("value") : path, typeName(value)));
    m_object = value.toObject();
}

bool ObjectReader::has(const QString& key) const
{
    // A missing key comes back as Undefined, so one lookup tells missing, null and present apart.
    const QJsonValue value = m_object.value(key);
    return !value.isUndefined() && !value.isNull();
}

// Key "b" under path "a" gives "a.b"; at the top it is just "b", without a leading dot.
QString ObjectReader::memberPath(const QString& key) const
{
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

QDateTime ObjectReader::requiredIsoDate(const QString& key) const
{
    const QString text = required<QString>(key);
    if (auto date = dates::parseIso8601(text))
        return *date;
    throw DecodeError(QStringLiteral("%1: not an ISO 8601 date: \"%2\"").arg(memberPath(key), text));
}

std::optional<QDateTime> ObjectReader::optionalIsoDate(const QString& key) const
{
    // Only a missing or null member is absent; one that holds a malformed date still throws.
    if (!has(key))
        return std::nullopt;
    return requiredIsoDate(key);
}

QDateTime ObjectReader::requiredReferenceDate(const QString& key) const
{
    return dates::fromReferenceSeconds(required<double>(key));
}

std::optional<QDateTime> ObjectReader::optionalReferenceDate(const QString& key) const
{
    if (auto seconds = optional<double>(key))
        return dates::fromReferenceSeconds(*seconds);
    return std::nullopt;
}

QJsonObject ObjectReader::membersExcept(const QStringList& known) const
{
    // Members holding null are kept as well, so an ObjectWriter started from the result writes
    // them back.
    QJsonObject rest;
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        if (!known.contains(it.key()))
            rest.insert(it.key(), it.value());
    return rest;
}

ObjectWriter& ObjectWriter::setIsoDate(const QString& key, const QDateTime& value)
{
    m_object.insert(key, dates::toIso8601(value));
    return *this;
}

ObjectWriter& ObjectWriter::setIsoDate(const QString& key, const std::optional<QDateTime>& value)
{
    if (value)
        return setIsoDate(key, *value);
    // The writer may have started from kept members, so an absent value must take out an old entry
    // under this key.
    m_object.remove(key);
    return *this;
}

ObjectWriter& ObjectWriter::setReferenceDate(const QString& key, const QDateTime& value)
{
    m_object.insert(key, dates::toReferenceSeconds(value));
    return *this;
}

ObjectWriter& ObjectWriter::setReferenceDate(const QString& key, const std::optional<QDateTime>& value)
{
    if (value)
        return setReferenceDate(key, *value);
    m_object.remove(key);
    return *this;
}

QJsonValue parseValue(const QByteArray& bytes)
{
    // A byte-order mark, as some editors save UTF-8, is no part of the document; it would land
    // inside the wrapping below, where the parser no longer skips it.
    const QByteArray document = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    // QJsonDocument only takes objects and arrays at the top; wrap to accept scalars too.
    QJsonParseError error{};
    // The text "7" is parsed as an array holding 7, which is unwrapped at the end.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + document + "\n]", &error);
    // The size check catches what the brackets would make valid: an empty text gives no element,
    // and "1,2" gives two.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw DecodeError(QStringLiteral("not valid JSON: %1").arg(error.errorString()));
    return doc.array().first();
}

QJsonObject parseObject(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw DecodeError(QStringLiteral("not valid JSON: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    // An array at the top parses without error, so it has to be refused separately.
    if (!doc.isObject())
        throw DecodeError(QStringLiteral("expected a JSON object"));
    return doc.object();
}

// For {"a":[1,2]} the brace, colon, bracket and comma give 4; with a limit of 2 the scan stops at
// the bracket and returns 3.
qsizetype partCount(QByteArrayView bytes, qsizetype limit)
{
    qsizetype parts = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // The byte after a backslash is passed over whatever it is, so an escaped quote does
            // not end the string, while a quote after an escaped backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':' || c == '[' || c == '{') {
            if (++parts > limit)
                return parts;
        }
    }
    return parts;
}

void requireParts(QByteArrayView bytes, qsizetype maxParts)
{
    // Exactly maxParts parts pass; the same number as the limit ends the scan at the first part
    // too many.
    if (partCount(bytes, maxParts) > maxParts)
        throw DecodeError(QStringLiteral("more than %1 members and elements").arg(maxParts));
}

namespace {

// Qt indents by four spaces; the stored files use two. Written through a pointer: the files
// run to hundreds of kilobytes and are saved on every change.
QByteArray reindent(const QByteArray& fourSpaced)
{
    // Indentation only shrinks, so the input's size is always enough room and the pointer needs no
    // bounds check.
    QByteArray out(fourSpaced.size(), Qt::Uninitialized);
    char* write = out.data();
    bool atLineStart = true;
    qsizetype spaces = 0;
    for (const char c : fourSpaced) {
        if (atLineStart && c == ' ') {
            ++spaces;
            continue;
        }
        if (atLineStart) {
            // Eight leading spaces become four. They are written only once the line's first other
            // character arrives.
            write = std::fill_n(write, spaces / 2, ' ');
            spaces = 0;
        }
        *write++ = c;
        // JSON strings hold line breaks in escaped form, so a raw one always ends a line and
        // spaces inside strings stay as they are.
        atLineStart = c == '\n';
    }
    out.truncate(write - out.constData());
    return out;
}

} // namespace

QByteArray prettySorted(const QJsonValue& value)
{
    QJsonDocument doc;
    if (value.isObject())
        doc = QJsonDocument(value.toObject());
    else if (value.isArray())
        doc = QJsonDocument(value.toArray());
    else
        return compact(value);
    return reindent(doc.toJson(QJsonDocument::Indented));
}

QByteArray compact(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar goes through a one-element array, and the brackets are cut off: "[7]" has three
    // bytes, of which the middle one is kept.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace tavrin::json
