#pragma once

// The mascot's mood of the store: asleep before any project is known, an idea when a project is
// worth coming back to and nudges are on, waving otherwise. Thumbs up is for views that choose it.

#include "Tavrin/DesignKit/MascotMood.h"

#include <QtGlobal>

namespace tavrin {

class WibbeltStore;

namespace mascotMood {

// The mood of the store: what it knows, whether nudges are on and how many comeback
// candidates lead the list.
MascotMood forStore(qsizetype knownProjects, bool nudgesEnabled, qsizetype topPriorityProjects);
// The same over the store's projects, configuration and steering rows.
MascotMood ofStore(const WibbeltStore& store);

} // namespace mascotMood

} // namespace tavrin
