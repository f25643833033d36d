#include "Tavrin/AI/JSONRepair.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace tavrin::JSONRepair {

namespace {

const QString fence = QStringLiteral("```");

const QSet<QString>& intKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("overall_gem_score"), QStringLiteral("recency"),
        QStringLiteral("progress"),          QStringLiteral("impact"),
        QStringLiteral("effort_to_complete"), QStringLiteral("resumption_ease"),
        QStringLiteral("demand_score"),      QStringLiteral("v")};
    return keys;
}

const QSet<QString>& boolKeys()
{
    static const QSet<QString> keys{QStringLiteral("wip"), QStringLiteral("next")};
    return keys;
}

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The text between the fence at `open` (of length `openLength`) and the next fence.
std::optional<QString> betweenFences(const QString& text, qsizetype open, qsizetype openLength)
{
    if (open < 0)
        return std::nullopt;
    const qsizetype contentStart = open + openLength;
    const qsizetype close = text.indexOf(fence, contentStart);
    if (close < 0)
        return std::nullopt;
    return trimSpacesAndTabs(text.mid(contentStart, close - contentStart));
}

// A decimal integer text with an optional sign, as the whole text.
std::optional<qint64> integerText(const QString& text)
{
    qsizetype i = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<QString> extractJSON(const QString& text)
{
    const QString jsonFence = fence + QStringLiteral("json");
    if (auto block = betweenFences(text, text.indexOf(jsonFence), jsonFence.size()))
        return block;
    return betweenFences(text, text.indexOf(fence), fence.size());
}

std::optional<QString> braceSpan(const QString& text)
{
    const qsizetype first = text.indexOf(u'{');
    const qsizetype last = text.lastIndexOf(u'}');
    if (first < 0 || last < first)
        return std::nullopt;
    return text.mid(first, last - first + 1);
}

QStringList allBalancedObjects(const QString& text)
{
    QStringList objects;
    QString buffer;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const QChar c : text) {
        if (depth == 0) {
            // Quotation marks are not followed here: a "{" in quoted prose starts an object too.
            if (c == u'{') {
                buffer = QStringLiteral("{");
                depth = 1;
            }
            continue;
        }
        if (escaped) {
            buffer.append(c);
            escaped = false;
        } else if (inString) {
            switch (c.unicode()) {
            case u'\\': buffer.append(c); escaped = true; break;
            case u'"': buffer.append(c); inString = false; break;
            case u'\n': buffer.append(QStringLiteral("\\n")); break;
            case u'\r': buffer.append(QStringLiteral("\\r")); break;
            case u'\t': buffer.append(QStringLiteral("\\t")); break;
            default: buffer.append(c);
            }
        } else {
            buffer.append(c);
            if (c == u'"') {
                inString = true;
            } else if (c == u'{') {
                ++depth;
            } else if (c == u'}') {
                if (depth == 1) {
                    objects.append(buffer);
                    buffer.clear();
                }
                --depth;
            }
        }
    }
    return objects;
}

QJsonValue normalize(const QJsonValue& value, const QString& key)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (intKeys().contains(key)) {
            if (const auto number = integerText(text))
                return QJsonValue(*number);
        } else if (boolKeys().contains(key)) {
            const QString lower = text.toLower();
            if (lower == QStringLiteral("true"))
                return true;
            if (lower == QStringLiteral("false"))
                return false;
        }
        return value;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = normalize(it.value(), it.key());
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = normalize(*it);
        return array;
    }
    return value;
}

} // namespace tavrin::JSONRepair
