/*
 * Copies the text piece by piece, putting a value where each brace pair stood.
 */
#include "PelorKit/PelorHintText.h"

namespace tavrin::PelorHintText {

std::optional<QString> fill(const QString& text, const QMap<QString, QString>& values)
{
    QString result;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 1);
        // An unclosed brace is ordinary text: "a {b" comes back unchanged.
        if (close < 0)
            break;
        const auto value = values.constFind(text.mid(open + 1, close - open - 1));
        if (value == values.constEnd())
            return std::nullopt;
        result += QStringView(text).mid(at, open - at);
        result += *value;
        // Scanning resumes behind the placeholder in the source text, so braces inside a value are
        // not filled again.
        at = close + 1;
    }
    result += QStringView(text).mid(at);
    return result;
}

} // namespace tavrin::PelorHintText
