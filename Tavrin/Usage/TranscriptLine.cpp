#include "Tavrin/Usage/TranscriptLine.h"

#include "common/Dates.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace tavrin::ClaudeUsage {

namespace {

qint64 counter(const QJsonObject& usage, QLatin1StringView key)
{
    // A number no count can be (beyond qint64, or not finite) counts 0 like a text: converting it
    // would be undefined.
    const double count = usage.value(key).toDouble(0);
    return count > -9.2e18 && count < 9.2e18 ? qint64(count) : 0;
}

std::optional<QJsonObject> parseObject(QByteArrayView line)
{
    const QByteArray bytes = QByteArray::fromRawData(line.data(), line.size());
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The parser refuses invalid UTF-8 where the file is read with replacement characters.
    if (error.error == QJsonParseError::IllegalUTF8String)
        document = QJsonDocument::fromJson(QString::fromUtf8(bytes).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Whether the line may be an assistant record with a usage member. Only a \u escape can spell
// a letter differently, so a line without one holds both words as written; blanks between the
// key and its value are the writer's choice and say nothing.
bool mayCount(QByteArrayView line)
{
    if (line.contains(QByteArrayView("\\u")))
        return true;
    return line.contains(QByteArrayView("\"usage\"")) && line.contains(QByteArrayView("\"assistant\""));
}

} // namespace

std::optional<Entry> parseLine(QByteArrayView line)
{
    if (!mayCount(line))
        return std::nullopt;
    const auto object = parseObject(line);
    if (!object || object->value(QLatin1StringView("type")).toString() != QLatin1StringView("assistant"))
        return std::nullopt;
    const QJsonValue messageValue = object->value(QLatin1StringView("message"));
    const QJsonObject message = messageValue.toObject();
    const QJsonValue id = message.value(QLatin1StringView("id"));
    const QJsonValue usageValue = message.value(QLatin1StringView("usage"));
    const QJsonValue timestamp = object->value(QLatin1StringView("timestamp"));
    if (!messageValue.isObject() || !id.isString() || !usageValue.isObject() || !timestamp.isString())
        return std::nullopt;
    const auto at = dates::parseIso8601(timestamp.toString());
    if (!at)
        return std::nullopt;
    const QJsonValue modelValue = message.value(QLatin1StringView("model"));
    const QString model = modelValue.isString() ? modelValue.toString() : QStringLiteral("?");
    if (model == QLatin1StringView("<synthetic>"))
        return std::nullopt;
    const QJsonValue cwd = object->value(QLatin1StringView("cwd"));
    const QJsonObject usage = usageValue.toObject();
    return Entry{id.toString(),
                 *at,
                 model,
                 cwd.isString() ? std::optional(cwd.toString()) : std::nullopt,
                 Tally{counter(usage, QLatin1StringView("input_tokens")),
                       counter(usage, QLatin1StringView("output_tokens")),
                       counter(usage, QLatin1StringView("cache_creation_input_tokens")),
                       counter(usage, QLatin1StringView("cache_read_input_tokens"))},
                 object->value(QLatin1StringView("requestId")).toString()};
}

QString family(const QString& model)
{
    static const std::array<std::pair<QLatin1StringView, QString>, 4> families = {{
        {QLatin1StringView("opus"), QStringLiteral("Opus")},
        {QLatin1StringView("sonnet"), QStringLiteral("Sonnet")},
        {QLatin1StringView("haiku"), QStringLiteral("Haiku")},
        {QLatin1StringView("fable"), QStringLiteral("Fable")},
    }};
    for (const auto& [word, name] : families) {
        if (model.contains(word, Qt::CaseSensitive))
            return name;
    }
    return model;
}

} // namespace tavrin::ClaudeUsage
