#include "Tavrin/Callouts/VaultIndex.h"

#include "Tavrin/Callouts/ObsidianVault.h"

namespace tavrin::ObsidianVault {

std::optional<Note> Index::note(const QString& projectPath) const
{
    const auto found = projectNotes.constFind(normalized(projectPath));
    if (found == projectNotes.constEnd())
        return std::nullopt;
    return *found;
}

QList<Note> Index::linksTo(const QString& title) const
{
    return backlinks.value(title);
}

} // namespace tavrin::ObsidianVault
