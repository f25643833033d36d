#pragma once

// The sections of the idea editor, in the order of its switch.

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class MirevoSection { profile, pitch, lookingFor, details };

namespace mirevoSection {

inline constexpr std::array<MirevoSection, 4> all{MirevoSection::profile, MirevoSection::pitch,
                                                  MirevoSection::lookingFor, MirevoSection::details};
QString title(MirevoSection section);
// The section of a title; none for any other text.
std::optional<MirevoSection> fromTitle(const QString& title);

} // namespace mirevoSection

} // namespace tavrin
