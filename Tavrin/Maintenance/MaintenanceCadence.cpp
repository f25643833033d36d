/*
 * Maps each cadence to its stored word and to its interval in seconds, and reads the word back.
 */
#include "Tavrin/Maintenance/MaintenanceCadence.h"

namespace tavrin::maintenanceCadence {

QString toString(MaintenanceCadence cadence)
{
    switch (cadence) {
    case MaintenanceCadence::Daily:
        return QStringLiteral("daily");
    case MaintenanceCadence::Weekly:
        return QStringLiteral("weekly");
    case MaintenanceCadence::Monthly:
        return QStringLiteral("monthly");
    case MaintenanceCadence::Quarterly:
        return QStringLiteral("quarterly");
    }
    return {};
}

std::optional<MaintenanceCadence> fromString(const QString& text)
{
    // Comparing with toString keeps both directions in step, so a new cadence must also join the
    // array. Case and spaces count: "Daily" gives none.
    for (MaintenanceCadence cadence : all) {
        if (toString(cadence) == text)
            return cadence;
    }
    return std::nullopt;
}

qint64 intervalSeconds(MaintenanceCadence cadence)
{
    // Intervals are fixed lengths, not calendar months: a monthly run on 31 January is due again
    // on 2 March in a common year.
    constexpr qint64 day = 86'400;
    switch (cadence) {
    case MaintenanceCadence::Daily:
        return day;
    case MaintenanceCadence::Weekly:
        return 7 * day;
    case MaintenanceCadence::Monthly:
        return 30 * day;
    case MaintenanceCadence::Quarterly:
        return 90 * day;
    }
    return day;
}

} // namespace tavrin::maintenanceCadence
