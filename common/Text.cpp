/*
 * Measures, shortens and trims text for display. The grapheme functions walk the boundaries of
 * QTextBoundaryFinder, so a cut does not split what a reader sees as one character; cut builds on
 * two of them.
 */
#include "common/Text.h"

#include <QTextBoundaryFinder>

namespace tavrin::text {

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString graphemePrefix(const QString& text, qsizetype count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count && (position = finder.toNextBoundary()) != -1)
        ++seen;
    // A text that runs out early leaves -1 in position, so it is returned whole.
    return seen < count ? text : text.left(position);
}

QString graphemePrefixInBytes(const QString& text, qsizetype bytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0; // UTF-16 units of the prefix so far
    qsizetype used = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        used += QStringView(text).sliced(taken, next - taken).toUtf8().size();
        // A grapheme that does not fit is left out entirely: "aé" in 2 bytes gives "a", since "é"
        // would make 3.
        if (used > bytes)
            break;
        taken = next;
    }
    return text.left(taken);
}

QString cut(const QString& text, qsizetype count)
{
    // The ellipsis comes on top of the count: "abcdef" cut to 3 gives "abc…".
    return graphemeCount(text) > count ? graphemePrefix(text, count) + QStringLiteral("…") : text;
}

QString trimmedOf(const QString& text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString counted(qint64 count, const QString& singular, const QString& plural)
{
    // Only 1 takes the singular; 0 takes the plural.
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace tavrin::text
