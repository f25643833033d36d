#pragma once

// Building blocks of the portfolio's local text search: the documents in which a project
// describes itself, the folding that makes texts comparable, and the per-project document.

#include <QString>
#include <QStringList>

namespace tavrin::ProjectSearch {

// A project's searchable text, already folded, and the same text without spaces so that a
// word typed without its spaces still finds it.
struct Doc {
    QString text;
    QString squashed;

    static Doc fromNormalized(const QString& normalizedText);
    // True when every query word occurs in `text`, or failing that in `squashed`.
    bool matches(const QStringList& queryWords) const;
    bool operator==(const Doc&) const = default;
};

// Read in this order, relative to the project folder.
const QStringList& docNames();

// The documents' texts joined by single spaces: only regular files (no symbolic links),
// at most 4 × limit bytes read from each, invalid UTF-8 replaced, `limit` characters kept.
QString readDocs(const QString& projectFolder, qsizetype limit);

// Case and accents folded; hyphen, underscore, full stop, slash and backslash become spaces.
// Nothing else changes: spaces are not collapsed.
QString normalize(const QString& text);

// The folded text split at every white-space character, empty pieces dropped.
QStringList words(const QString& text);

} // namespace tavrin::ProjectSearch
