/*
 * Translates editor sections to their titles and back, with title() as the single source of the
 * texts.
 */
#include "Tavrin/Ideas/MirevoSection.h"

namespace tavrin::mirevoSection {

QString title(MirevoSection section)
{
    switch (section) {
    case MirevoSection::profile:
        return QStringLiteral("Profile");
    case MirevoSection::pitch:
        return QStringLiteral("Feed Pitch");
    case MirevoSection::lookingFor:
        return QStringLiteral("Looking For");
    case MirevoSection::details:
        break;
    }
    return QStringLiteral("Details");
}

std::optional<MirevoSection> fromTitle(const QString& text)
{
    // Comparing against title() keeps both directions in step; the match is exact, including case.
    for (MirevoSection section : all)
        if (title(section) == text)
            return section;
    return std::nullopt;
}

} // namespace tavrin::mirevoSection
