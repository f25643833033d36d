#pragma once

// What the project page shows of a project's note in the vault: the fold's summary, the count
// of the notes linking to it, the first of them as rows and the line about the rest.

#include "Tavrin/Callouts/VaultIndex.h"
#include "Tavrin/Callouts/VaultNote.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavrin::VaultSectionTexts {

// Rows shown before the line about the rest.
inline constexpr qsizetype shownRows = 12;

struct Content {
    ObsidianVault::Note note;
    // The first shownRows notes linking to the project's note, in the index's order.
    QList<ObsidianVault::Note> rows;
    // "No other notes link to this project yet.", "1 note links here", "5 notes link here".
    QString countLine;
    // "and 3 more — in Obsidian under “Linked mentions”"; absent with shownRows or fewer.
    std::optional<QString> moreLine;

    bool operator==(const Content&) const = default;
};

// Absent without an index or without a note of the project: the section shows nothing.
std::optional<Content> content(const std::optional<ObsidianVault::Index>& index, const QString& projectPath);
// The fold's summary, "1 note" or "4 notes" linking to the project's note; absent: no fold.
std::optional<QString> foldSummary(const std::optional<ObsidianVault::Index>& index, const QString& projectPath);
// The note's kind, "Note" without one.
QString kind(const ObsidianVault::Note& note);
// A callout note's own title: what follows the first " - " of the title.
QString shownTitle(const QString& title);

} // namespace tavrin::VaultSectionTexts
