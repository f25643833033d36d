#pragma once

namespace tavrin {

class MainRegistry;

// The maintenance service: its slice, its tick as the daily check's hourly step, and its
// bridge action.
void registerMaintenanceViews(MainRegistry& registry);

} // namespace tavrin
