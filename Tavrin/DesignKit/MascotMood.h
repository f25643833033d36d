#pragma once

// The mascot's moods: asleep, waving, an idea, thumbs up; each mood's name, which is also the name
// of its picture, and the symbol drawn when the picture is missing.

#include <QString>

#include <optional>

namespace tavrin {

enum class MascotMood { sleeping, waving, idea, thumbsup };

namespace mascotMood {

// The raw value, which is also the name of the mood's picture: "rovivo-sleeping", ….
QString toString(MascotMood mood);
// The whole text, case-sensitive; none for any other text.
std::optional<MascotMood> fromString(const QString& text);
// The symbol drawn when the picture is missing, and whether it is drawn yellow (else orange).
QString fallbackSymbol(MascotMood mood);
bool fallbackIsYellow(MascotMood mood);

} // namespace mascotMood

} // namespace tavrin
