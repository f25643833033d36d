/*
 * Turns text into comparable forms: words cut from folded text, and names as lists of scalar
 * values. Folding comes before cutting, so the words can be matched directly against other folded
 * text.
 */
#include "PelorKit/PelorText.h"

#include "common/TextFolding.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>

namespace tavrin::PelorText {

namespace {

bool isWordCharacter(QStringView grapheme)
{
    const char32_t first = grapheme.toUcs4().value(0);
    return u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC)
        || u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace

QString fold(const QString& text)
{
    return text::foldCaseAndDiacritics(text).replace(QChar(0x00DF), QLatin1String("ss"));
}

QStringList words(const QString& text)
{
    const QString folded = fold(text);
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, folded);
    qsizetype wordStart = -1;
    qsizetype start = 0;
    // With "a1 b" the boundaries are 1, 2, 3 and 4: the space at 2 ends "a1", and "b", still open
    // when the finder returns -1, is added after the loop.
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        const bool inWord = isWordCharacter(QStringView(folded).mid(start, end - start));
        if (inWord && wordStart < 0)
            wordStart = start;
        if (!inWord && wordStart >= 0) {
            out << folded.mid(wordStart, start - wordStart);
            wordStart = -1;
        }
        start = end;
    }
    if (wordStart >= 0)
        out << folded.mid(wordStart);
    return out;
}

// Scalars rather than UTF-16 units, since a surrogate pair such as U+1F600 (first unit D83D) would
// otherwise sort before U+FF21.
QList<uint> nameKey(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C).toUcs4();
}

bool nameLess(const QString& first, const QString& second)
{
    return nameKey(first) < nameKey(second);
}

} // namespace tavrin::PelorText
