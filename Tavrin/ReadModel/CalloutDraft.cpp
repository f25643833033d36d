/*
 * Builds a callout from the draft's words, link and photo, or returns nothing when there is
 * nothing to store.
 */
#include "Tavrin/ReadModel/CalloutDraft.h"

namespace tavrin {

std::optional<Find> CalloutDraft::callout() const
{
    QString words = text.trimmed();
    if (words.isEmpty() && !link && photoPath)
        words = QStringLiteral("Photo");
    if (words.isEmpty() && !link)
        return std::nullopt;
    Find find;
    find.id = id;
    find.capturedAt = capturedAt;
    find.source = source;
    find.rawValue = link.value_or(words);
    find.kind = Find::detectKind(find.rawValue);
    find.project = project;
    if (project)
        find.assignedBy = Find::Assignment::Du;
    find.type = type;
    // Trimmed words equal to the link are already in rawValue, so text stays unset then.
    if (link && !words.isEmpty() && words != *link)
        find.text = words;
    find.place = place;
    find.photoPath = photoPath;
    return find;
}

} // namespace tavrin
