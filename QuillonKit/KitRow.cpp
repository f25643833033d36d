/*
 * Lowercases the whole text, then raises the first character after each whitespace: "oPEN
 * bug-report" gives "Open Bug-report".
 */
#include "QuillonKit/KitRow.h"

namespace tavrin::quillon {

QString KitRow::capitalizedWords(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        // A surrogate is half a character and has no capital of its own, so such a word start
        // stays as it is.
        if (wordStart && !c.isSurrogate())
            result[i] = c.toUpper();
        wordStart = false;
    }
    return result;
}

} // namespace tavrin::quillon
