#pragma once

// Market signals for the marketing analysis: what the Hacker News search of the separately
// installed `opencli` tool currently finds on a project's two main keywords. Without the
// tool, or when nothing is found, there are no signals; nothing here fails or logs.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::OpenCliBridge {

// At most two lower-cased words of more than four letters, not stop words: the most
// frequent first, then the longer, then the earlier.
QStringList keywords(const QString& text);

// The signals block: one section per keyword with hits, or absent.
std::optional<QString> marketSignals(const QStringList& keywords);

// Where the tool is looked for, in order: the two fixed folders, then every Node version
// under home + "/.nvm/versions/node", the names in plain text order from the last.
QStringList opencliCandidates(const QString& home);
// The first candidate that exists (existence only), or absent.
std::optional<QString> opencliPath(const QString& home);

} // namespace tavrin::OpenCliBridge
