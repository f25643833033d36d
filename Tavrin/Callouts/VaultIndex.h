#pragma once

// What one scan of the notes vault found: each project's note, the notes that link to a
// title, how many notes there are and which callouts were already filed.

#include "Tavrin/Callouts/VaultNote.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavrin::ObsidianVault {

struct Index {
    // The vault folder exactly as the scan was given it (not resolved).
    QString root;
    // Normalised project folder path -> the project's note.
    QHash<QString, Note> projectNotes;
    // Every note that links to another, each once, sorted by note title.
    QList<Note> linkingNotes;
    // Link title -> the places in `linkingNotes` of the notes linking to it, ascending (so in
    // note title order). Places, not copies: most notes are listed under several titles.
    QHash<QString, QList<qsizetype>> backlinks;
    int noteCount = 0;
    // Every front-matter "zuruf_id" found.
    QSet<QString> zurufIds;

    bool operator==(const Index&) const = default;

    // The note of the project at `path`, whatever form the path is written in.
    std::optional<Note> note(const QString& projectPath) const;
    // The notes linking to `title`; empty when none do.
    QList<Note> linksTo(const QString& title) const;
};

} // namespace tavrin::ObsidianVault
