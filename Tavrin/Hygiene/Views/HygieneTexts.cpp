/*
 * Words the scan's state and a date for display.
 */
#include "Tavrin/Hygiene/Views/HygieneTexts.h"

#include "common/Formatters.h"

#include <QLocale>

namespace tavrin::HygieneTexts {

QString checkedLine(const std::optional<QDateTime>& checkedAt, bool scanning, const QDateTime& now)
{
    // A running scan comes first, so a repeated check hides the earlier time until it ends.
    if (scanning)
        return QStringLiteral("⟳ checking …");
    if (!checkedAt)
        return QStringLiteral("not checked yet");
    return QStringLiteral("checked ") + formatters::relativeNamed(*checkedAt, now);
}

QString dayText(const QDateTime& date)
{
    // Fixed to US English, whatever the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.date(), QStringLiteral("MMM d, yyyy"));
}

} // namespace tavrin::HygieneTexts
