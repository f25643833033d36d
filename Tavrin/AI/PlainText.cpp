/*
 * Walks inward from both ends and copies what remains, so text made only of blanks and tabs gives
 * an empty string.
 */
#include "Tavrin/AI/PlainText.h"

#include <QFile>

namespace tavrin::plaintext {

QString trimBlanksAndTabs(const QString& text)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace tavrin::plaintext
