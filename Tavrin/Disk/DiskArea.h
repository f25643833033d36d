#pragma once

// The nine areas the disk map splits the start disk into. Their raw texts are stored in the
// cache file and in routes ("disk:projekte"); their order breaks ties between equal sizes.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class DiskArea { unsichtbar, projekte, werkzeuge, agenten, modelle, geschuetzt, system, programme, sonstiges };

namespace diskArea {

inline constexpr std::array<DiskArea, 9> all{DiskArea::unsichtbar, DiskArea::projekte,  DiskArea::werkzeuge,
                                             DiskArea::agenten,    DiskArea::modelle,   DiskArea::geschuetzt,
                                             DiskArea::system,     DiskArea::programme, DiskArea::sonstiges};

QString toString(DiskArea area);
// Exactly a raw text; anything else is no area.
std::optional<DiskArea> fromString(const QString& text);
// The title; the hidden area's depends on whether the map could see everything.
QString title(DiskArea area, bool fullAccess);

} // namespace diskArea

} // namespace tavrin
