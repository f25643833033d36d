/*
 * Answers lookups on a finished vault scan without changing it.
 */
#include "Tavrin/Callouts/VaultIndex.h"

#include "Tavrin/Callouts/ObsidianVault.h"

namespace tavrin::ObsidianVault {

std::optional<Note> Index::note(const QString& projectPath) const
{
    // The path is normalised just as the map's keys are; a raw path could miss its note.
    const auto found = projectNotes.constFind(normalized(projectPath));
    if (found == projectNotes.constEnd())
        return std::nullopt;
    return *found;
}

QList<Note> Index::linksTo(const QString& title) const
{
    QList<Note> linking;
    const auto found = backlinks.constFind(title);
    if (found == backlinks.constEnd())
        return linking;
    linking.reserve(found->size());
    // Places are positions in `linkingNotes`, so reordering that list alone would break them.
    for (const qsizetype place : *found)
        linking.append(linkingNotes.at(place));
    return linking;
}

} // namespace tavrin::ObsidianVault
