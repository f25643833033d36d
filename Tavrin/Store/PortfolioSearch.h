#pragma once

// The pure parts of the portfolio search: what of a cached project is searched and how its
// search document is made. Free of state; the readers of documents block and run on a worker.

#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/ProjectSearch.h"
#include "Tavrin/Store/SearchSource.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::portfolioSearch {

// Reads a project's own documents (ProjectSearch::readDocs); tests stand in their own.
using DocReader = std::function<QString(const QString& projectFolder, qsizetype limit)>;

// Characters kept of each document for the local search.
constexpr qsizetype docLimit = 2500;

// The record's texts of one project: score note, vision, report note, suggestion, re-entry
// action, last commit message, then per capability its name, detail and tags joined by " · ".
SearchSource sourceOf(const FolderCache& row);
std::vector<SearchSource> sourcesOf(const std::vector<FolderCache>& cache);

// Display name, path, pieces and documents joined by single spaces, then folded.
ProjectSearch::Doc documentOf(const SearchSource& source, const QString& docsText);
// One document per path; a later source with the same path replaces an earlier one.
// A stop request ends it between two projects with Cancelled.
QHash<QString, ProjectSearch::Doc> buildDocs(const std::vector<SearchSource>& sources, const DocReader& read,
                                             std::stop_token stop = {});

} // namespace tavrin::portfolioSearch
