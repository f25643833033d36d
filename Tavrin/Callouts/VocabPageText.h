#pragma once

// What the vocabulary page shows: the known projects that pass the search with their aliases
// and tags, the progress line and the texts of "Recreate All…". Pure.

#include "Tavrin/Callouts/VocabProgress.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <vector>

namespace tavrin::vocabPage {

struct Row {
    QString path;
    QString name;
    QString note;

    bool operator==(const Row&) const = default;
};

// The projects whose name, aliases and tags, squashed together, contain the squashed query
// (an empty key keeps all), by name ignoring case in the user's locale; equal names keep the
// projects' order.
std::vector<Row> rows(const std::vector<FolderCache>& folders, const QMap<QString, ParaBook::Vocab>& vocab,
                      const QString& query);
// What the search looks through for a project: its name, aliases and tags, squashed together.
QString searchText(const QString& name, const ParaBook::Vocab* entry);
// The query as the search compares it: squashed.
QString searchKey(const QString& query);
// Whether a project's search text holds the key; an empty key keeps every project.
bool matches(const QString& searchText, const QString& key);
// "a, b · t1, t2"; "—" for no aliases; "none yet" without an entry.
QString note(const ParaBook::Vocab* entry);
// One AI call per batch of 25 projects.
qsizetype aiCalls(qsizetype projects);
QString recreateTitle(qsizetype projects);
QString recreateMessage(qsizetype projects);
// The confirmation of creating the vocabulary the projects lack.
QString missingTitle(qsizetype missing);
QString missingMessage(qsizetype missing);
// "10 of 40 · about 6 min left"; the counts alone while there is no estimate.
QString progressText(const VocabProgress& progress, const QDateTime& now);

} // namespace tavrin::vocabPage
