#include "common/HiddenCharacters.h"

namespace tavrin::hiddenCharacters {

bool isHidden(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

QString escape(char32_t c)
{
    return QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

QString visible(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        out += isHidden(c) ? escape(c) : QString::fromUcs4(&c, 1);
    return out;
}

} // namespace tavrin::hiddenCharacters
