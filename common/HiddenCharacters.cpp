/*
 * Classifies single code points through ICU's properties and spells the hidden ones out as
 * escapes. Text is walked as UTF-16 with surrogate pairs joined, so the search for hidden
 * characters and the rewriting judge the same code points. Nothing is kept between calls.
 */
#include "common/HiddenCharacters.h"

#include <unicode/uchar.h>

namespace tavrin::hiddenCharacters {

namespace {

// Symbols with no ink that no property names: fonts draw them as an empty cell.
bool drawnBlank(char32_t c)
{
    return c == 0x2800 /* braille pattern blank */ || c == 0x1D159 /* musical symbol null notehead */;
}

} // namespace

bool isHidden(char32_t c)
{
    if (c >= 0x20 && c < 0x7F) // printable ASCII, nearly every character a name holds
        return false;
    const auto character = UChar32(c);
    switch (u_charType(character)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SURROGATE:
        return true;
    default:
        return u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || drawnBlank(c);
    }
}

char32_t nextCodePoint(const QString& text, qsizetype& at)
{
    // `at` must be below the text's size on entry. It moves by one unit, or by two for a complete
    // pair, so a caller's loop always advances.
    const QChar unit = text.at(at++);
    if (unit.isHighSurrogate() && at < text.size() && text.at(at).isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text.at(at++));
    return unit.unicode();
}

bool holdsHidden(const QString& text)
{
    for (qsizetype at = 0; at < text.size();)
        if (isHidden(nextCodePoint(text, at)))
            return true;
    return false;
}

QString escape(char32_t c)
{
    const bool wide = c > 0xFFFF;
    return (wide ? QStringLiteral("\\U") : QStringLiteral("\\u"))
        + QString::number(uint(c), 16).toUpper().rightJustified(wide ? 8 : 4, u'0');
}

QString visible(const QString& text)
{
    if (!holdsHidden(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (isHidden(c))
            out += escape(c);
        else
            out += QChar::fromUcs4(c);
    }
    return out;
}

} // namespace tavrin::hiddenCharacters
