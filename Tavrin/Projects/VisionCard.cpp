/*
 * Picks the card's texts from which of the two optional inputs are present.
 */
#include "Tavrin/Projects/VisionCard.h"

namespace tavrin {

VisionCard VisionCard::of(const std::optional<QString>& vision, const std::optional<QString>& intent, bool editable)
{
    VisionCard card;
    // Presence decides, not content: an empty intent still gives the title "In your words" and an
    // empty main text.
    card.ownWords = intent.has_value();
    card.title = card.ownWords ? QStringLiteral("In your words") : QStringLiteral("Vision");
    if (intent)
        card.main = *intent;
    else
        card.main = vision.value_or(QStringLiteral("—"));
    if (intent && vision && !vision->isEmpty())
        card.aiLine = QStringLiteral("AI view: ") + *vision;
    if (editable)
        card.editButton = card.ownWords ? QStringLiteral("Edit…") : QStringLiteral("In Your Words…");
    return card;
}

} // namespace tavrin
