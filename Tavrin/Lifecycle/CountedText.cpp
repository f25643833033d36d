/*
 * Joins a count and its noun; 0 and negative counts take the plural too.
 */
#include "Tavrin/Lifecycle/CountedText.h"

namespace tavrin {

QString countedText(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? singular : plural);
}

} // namespace tavrin
