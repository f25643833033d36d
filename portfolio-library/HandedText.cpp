#include "portfolio-library/HandedText.h"

#include <QLocale>

namespace tavrin::handedText {

QString tooLong(qsizetype length)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("%1 characters, at most %2").arg(english.toString(length), english.toString(maxLength));
}

} // namespace tavrin::handedText
