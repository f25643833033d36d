/*
 * Formats single values for the state snapshot, using one shared placeholder for anything absent.
 */
#include "Tavrin/MainWindow/SnapshotText.h"

#include "common/Dates.h"

#include <cmath>

namespace tavrin::SnapshotText {

QString truth(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString number(const std::optional<qint64>& value)
{
    return value ? number(*value) : absent;
}

QString date(const std::optional<QDateTime>& value)
{
    // A date that is present but invalid is written as absent too.
    return value && value->isValid() ? dates::toIso8601(*value) : absent;
}

QString share(double value)
{
    // Rounding comes before the cast, which alone would cut 2.7 down to 2.
    return QString::number(qint64(std::round(value)));
}

QString text(const std::optional<QString>& value)
{
    return value.value_or(absent);
}

} // namespace tavrin::SnapshotText
