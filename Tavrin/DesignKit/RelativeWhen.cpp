/*
 * Joins the prefix and the date as they are; the caller supplies now.
 */
#include "Tavrin/DesignKit/RelativeWhen.h"

#include "common/Formatters.h"

namespace tavrin {

QString relativeWhen(const QString& prefix, const QDateTime& date, const QDateTime& now)
{
    return prefix + formatters::relativeNamed(date, now);
}

} // namespace tavrin
