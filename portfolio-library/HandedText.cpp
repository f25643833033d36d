/*
 * Builds the English refusal lines; the fixed English locale groups digits with commas whatever
 * the system's locale, and refusedWhole embeds the line from tooLong.
 */
#include "portfolio-library/HandedText.h"

#include <QLocale>

namespace tavrin::handedText {

QString tooLong(qsizetype length)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 characters, at most %2").arg(english.toString(length), english.toString(maxLength));
}

QString refusedWhole(const QString& outcome, qsizetype length)
{
    return QStringLiteral("%1 — too long (%2). Your words are still here.").arg(outcome, tooLong(length));
}

} // namespace tavrin::handedText
