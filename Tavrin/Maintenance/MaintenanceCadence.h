#pragma once

// The four rhythms of the maintenance service and the interval after which each is due.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class MaintenanceCadence { Daily, Weekly, Monthly, Quarterly };

namespace maintenanceCadence {

inline constexpr std::array<MaintenanceCadence, 4> all{MaintenanceCadence::Daily, MaintenanceCadence::Weekly,
                                                       MaintenanceCadence::Monthly, MaintenanceCadence::Quarterly};

QString toString(MaintenanceCadence cadence);
// Exactly "daily", "weekly", "monthly" or "quarterly"; anything else is no cadence.
std::optional<MaintenanceCadence> fromString(const QString& text);
// Seconds: one day, seven days, 30 days, 90 days.
qint64 intervalSeconds(MaintenanceCadence cadence);

} // namespace maintenanceCadence

} // namespace tavrin
