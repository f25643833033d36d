#include "portfolio-library/McpNames.h"

#include <QList>

namespace tavrin::mcpNames {

namespace {

// C0, DEL and C1 controls, the line and paragraph separators, and the marks that turn or hide
// text: Arabic letter mark, zero-width characters, the embeddings, overrides and isolates, and
// the byte-order mark.
bool isHidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

QString written(const QString& text, bool escapeMarkup)
{
    // Only what closes the bold or code around a name: an underscore stays, since agents pass
    // names back as they read them.
    static const QString markup = QStringLiteral("`*");
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (isHidden(c))
            out += QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
        else if (escapeMarkup && c < 0x80 && markup.contains(QChar(char16_t(c))))
            out += QLatin1Char('\\') + QChar(char16_t(c));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

QString visible(const QString& text)
{
    return written(text, false);
}

QString markdown(const QString& text)
{
    return written(text, true);
}

} // namespace tavrin::mcpNames
