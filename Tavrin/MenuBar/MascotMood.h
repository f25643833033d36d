#pragma once

// The mascot's mood: asleep before any project is known, an idea when a project is worth
// coming back to and nudges are on, waving otherwise. Thumbs up is for views that choose it.

#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

enum class MascotMood { sleeping, waving, idea, thumbsup };

namespace mascotMood {

// The raw value, which is also the name of the mood's picture: "rovivo-sleeping", ….
QString toString(MascotMood mood);
// The whole text, case-sensitive; none for any other text.
std::optional<MascotMood> fromString(const QString& text);
// The symbol drawn when the picture is missing, and whether it is drawn yellow (else orange).
QString fallbackSymbol(MascotMood mood);
bool fallbackIsYellow(MascotMood mood);

// The mood of the store: what it knows, whether nudges are on and how many comeback
// candidates lead the list.
MascotMood forStore(qsizetype knownProjects, bool nudgesEnabled, qsizetype topPriorityProjects);
// The same over the store's projects, configuration and steering rows.
MascotMood ofStore(const WibbeltStore& store);

} // namespace mascotMood

} // namespace tavrin
