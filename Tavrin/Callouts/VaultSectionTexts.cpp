/*
 * Builds the project page's wording about a project's vault note from the index alone. content()
 * and foldSummary() both find the note first and then count the links to its title, so they are
 * absent in the same cases and agree on the number.
 */
#include "Tavrin/Callouts/VaultSectionTexts.h"

#include "common/Text.h"

namespace tavrin::VaultSectionTexts {
namespace {

std::optional<ObsidianVault::Note> projectNote(const std::optional<ObsidianVault::Index>& index, const QString& path)
{
    return index ? index->note(path) : std::nullopt;
}

} // namespace

std::optional<Content> content(const std::optional<ObsidianVault::Index>& index, const QString& projectPath)
{
    const std::optional<ObsidianVault::Note> note = projectNote(index, projectPath);
    if (!note)
        return std::nullopt;
    // The index can be dereferenced because a note was found, which needs one.
    const QList<ObsidianVault::Note> links = index->linksTo(note->title);
    Content shown{*note, links.mid(0, shownRows), {}, std::nullopt};
    if (links.isEmpty())
        shown.countLine = QStringLiteral("No other notes link to this project yet.");
    else if (links.size() == 1)
        shown.countLine = QStringLiteral("1 note links here");
    else
        shown.countLine = QString::number(links.size()) + QStringLiteral(" notes link here");
    // With 15 links, 12 become rows and this line says "and 3 more"; the count line still names
    // all 15.
    if (links.size() > shownRows)
        shown.moreLine = QStringLiteral("and ") + QString::number(links.size() - shownRows)
            + QStringLiteral(" more — in Obsidian under “Linked mentions”");
    return shown;
}

std::optional<QString> foldSummary(const std::optional<ObsidianVault::Index>& index, const QString& projectPath)
{
    const std::optional<ObsidianVault::Note> note = projectNote(index, projectPath);
    if (!note)
        return std::nullopt;
    return text::counted(index->linksTo(note->title).size(), QStringLiteral("note"), QStringLiteral("notes"));
}

QString kind(const ObsidianVault::Note& note)
{
    return note.art.value_or(QStringLiteral("Note"));
}

// Cuts at the first separator only, so "Idee - A - B" gives "A - B"; a title without one stays
// whole.
QString shownTitle(const QString& title)
{
    const qsizetype dash = title.indexOf(QStringLiteral(" - "));
    return dash < 0 ? title : title.mid(dash + 3);
}

} // namespace tavrin::VaultSectionTexts
