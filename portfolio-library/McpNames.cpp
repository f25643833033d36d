#include "portfolio-library/McpNames.h"

#include "common/HiddenCharacters.h"

#include <QList>

namespace tavrin::mcpNames {

QString visible(const QString& text)
{
    return hiddenCharacters::visible(text);
}

QString markdown(const QString& text)
{
    // Only what closes the bold or code around a name: an underscore stays, since agents pass
    // names back as they read them.
    static const QString markup = QStringLiteral("`*");
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (hiddenCharacters::isHidden(c))
            out += hiddenCharacters::escape(c);
        else if (c < 0x80 && markup.contains(QChar(char16_t(c))))
            out += QLatin1Char('\\') + QChar(char16_t(c));
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace tavrin::mcpNames
