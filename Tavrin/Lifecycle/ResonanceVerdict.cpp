/*
 * Converts a verdict to and from JSON through one field table, and finds a verdict inside a
 * free-form AI answer. parse tries the whole text, then the first fenced block, then the span
 * between the outermost braces. Each attempt goes through decode, which turns a decoding error
 * into an absent value so that the next one can run.
 */
#include "Tavrin/Lifecycle/ResonanceVerdict.h"

#include "common/JsonFields.h"

#include <QRegularExpression>

namespace tavrin {
namespace {

std::optional<ResonanceVerdict> decode(const QString& text)
{
    try {
        return ResonanceVerdict::fromJson(json::parseObject(text.toUtf8()));
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// The text between the first two fences, without a language tag on the opening fence's line.
std::optional<QString> fenced(const QString& answer)
{
    const QString fence = QStringLiteral("```");
    const qsizetype open = answer.indexOf(fence);
    if (open < 0)
        return std::nullopt;
    // The search starts behind the opening fence, or it would find that same fence again.
    const qsizetype close = answer.indexOf(fence, open + fence.size());
    if (close < 0)
        return std::nullopt;
    QString inner = answer.mid(open + fence.size(), close - open - fence.size());
    // The lookahead demands whitespace after the tag, so "json" before a line break is removed,
    // while a block that starts with a brace is left as it is.
    static const QRegularExpression languageTag(QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(?=\\s)"));
    inner.remove(languageTag);
    return inner.trimmed();
}

// Reading and writing share this table, so a changed key affects both. The prompts spell out the
// same keys.
constexpr auto resonanceVerdictFields = json::fields<ResonanceVerdict>(
    json::field(u"typ", &ResonanceVerdict::typ), json::field(u"begruendung", &ResonanceVerdict::begruendung),
    json::field(u"empfehlung", &ResonanceVerdict::empfehlung),
    json::field(u"merge_ziel", &ResonanceVerdict::mergeZiel));

} // namespace

ResonanceVerdict ResonanceVerdict::fromJson(const QJsonValue& value)
{
    return resonanceVerdictFields.read(value);
}

QJsonObject ResonanceVerdict::toJson() const
{
    return resonanceVerdictFields.write(*this);
}

std::optional<ResonanceVerdict> ResonanceVerdict::parse(const QString& answer)
{
    if (auto whole = decode(answer))
        return whole;
    if (const auto inner = fenced(answer))
        if (auto verdict = decode(*inner))
            return verdict;
    const qsizetype first = answer.indexOf(QLatin1Char('{'));
    const qsizetype last = answer.lastIndexOf(QLatin1Char('}'));
    if (first >= 0 && last > first)
        return decode(answer.mid(first, last - first + 1));
    return std::nullopt;
}

} // namespace tavrin
