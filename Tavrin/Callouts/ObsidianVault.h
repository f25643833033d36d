#pragma once

// The notes vault read as plain Markdown files: the one scan that builds its index, the text
// rules that scan applies to one note, and the link that opens a note in the notes app.
// Stateless; the store keeps the index.

#include "Tavrin/Callouts/VaultIndex.h"
#include "Tavrin/Callouts/VaultNote.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tavrin::ObsidianVault {

// The top folders that are scanned, in this order; notes elsewhere are not indexed.
const QStringList& areas();
// The inbox folder callout notes are filed into.
QString inboxFolder();

// The path with a leading "~" expanded, "//", "/./" and ".." reduced and trailing "/" dropped.
// Letter case is kept.
QString normalized(const QString& path);

// The value of `key` in the note's front matter, trimmed of blanks and tabs; absent when the
// text has no front matter, the key is not in it, or its value is empty.
std::optional<QString> frontmatter(const QString& key, const QString& text);

// The titles of every wiki link ("[[target|alias]]" -> last path component without ".md").
QSet<QString> linkTitles(const QString& text);

// The normalised project paths the note names on lines with "Pfad: /".
QStringList workPaths(const QString& text);

// Reads every note of the area folders below `root`. Never fails: what cannot be read is
// skipped. Reads every file, so it never runs on the GUI thread.
Index scan(const QString& root);

// "obsidian://open?vault=NAME&file=PATH" for the note; absent when none can be formed.
std::optional<QUrl> openUrl(const QString& root, const Note& note);

} // namespace tavrin::ObsidianVault
