#pragma once

// The five folding areas of the This Computer list, in the order the page shows them, and which
// area owns a selection route: opening a page elsewhere (a notification, the sidebar) opens the
// area its row stands in.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class MacArea {
    load,
    limits,
    storage,
    security,
    machines,
};

namespace macArea {

inline constexpr std::array<MacArea, 5> all{MacArea::load, MacArea::limits, MacArea::storage, MacArea::security,
                                            MacArea::machines};

QString raw(MacArea area);
// Unknown text gives no area.
std::optional<MacArea> fromRaw(const QString& raw);
// "Load", "AI Limits", "Storage", "Security", "Other Machines".
QString title(MacArea area);
// The area whose rows lead to `route`; none for a route of no area (a project, "sim:…").
std::optional<MacArea> owning(const std::optional<QString>& route);

} // namespace macArea

} // namespace tavrin
