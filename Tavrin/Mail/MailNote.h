#pragma once

// A mail kept as a note in the notes vault's inbox: the prompt that asks the AI for its key
// points, the note's Markdown with its front matter, its project line and the file written under
// a name no note has yet. The mail stays in the mailbox.

#include "common/Result.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::MailNote {

// Most names tried for one title ("Notiz - Title.md", then " 2" up to " 500").
inline constexpr int maxNumber = 500;
inline constexpr qsizetype bodyLength = 8000;

// Mail text handed to the AI is fenced as third-party data; marker sequences inside it are
// disarmed so that the mail cannot close the fence.
QString fenceSentence();
QString languageSentence();
QString data(const QString& label, const QString& text);

QString keyPointsPrompt(const QString& subject, const QString& text);

// "Project: [[<note path without .md>]]" for a project with a vault note, else "Project: " and
// its name.
QString projectLine(const QString& projectName, const std::optional<QString>& notePath);

// The note's whole text; `check` is written unchanged.
QString text(const QString& mailId, const QString& title, const QString& points, const QString& check,
             const std::optional<QString>& projectLine, const QDateTime& savedAt);

// Writes the note into "00 Eingang" below `root` without replacing any file; its path, or why
// it was not written.
Result<QString> write(const QString& note, const QString& title, const QString& root);

} // namespace tavrin::MailNote
