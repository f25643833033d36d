#pragma once

// The texts Tavrin writes into the notes vault: a callout note for the inbox, and the status
// block inside a project note. Pure: no file is touched here.

#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/VaultStand.h"
#include "Tavrin/Callouts/VaultZurufNote.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::VaultWriter {

inline constexpr qsizetype handoverLines = 6;

// "Idee", "Problem", "Frage", "Auftrag", "Notiz", "Quelle", "Gedanke": the note's kind, and the
// first word of its file name.
QString noteLabel(std::optional<ZurufType> type);
// "Apple Watch", "iPhone", "Siri", "Share (iPhone)", else "Mac".
QString sourceLabel(const QString& source);

// The whole Markdown text of a callout note, ending with a line break.
QString note(const ZurufNote& content);
// The key-point and excerpt sections of a read page; empty when there is nothing to show.
QString pageSections(const LinkText& page);
// A line of page text that makes no link, embed or tag in the vault.
QString escaped(const QString& line);

// The status block from its heading to its end marker, without a final line break.
QString block(const Stand& stand);
// The note with its first status block replaced by `block`, or with `block` appended when it
// has none. A block whose end marker is missing is left as it is.
QString apply(const QString& block, const QString& note);
// The hand-over lines under the first "## Übergabe" heading of a STATE.md text.
QStringList handover(const QString& state, qsizetype maxLines);

} // namespace tavrin::VaultWriter
