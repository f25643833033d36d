#pragma once

// The pure parts of the portfolio search: what of a cached project is searched, how its
// search document is made, the AI search's prompt, and how the AI's answer is read and
// matched back to projects. Free of state; the readers of documents block and run on a worker.

#include "Tavrin/Store/AISearchAnswer.h"
#include "Tavrin/Store/AISearchHit.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/ProjectSearch.h"
#include "Tavrin/Store/SearchSource.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {
struct WibbeltConfig;
}

namespace tavrin::portfolioSearch {

// Reads a project's own documents (ProjectSearch::readDocs); tests stand in their own.
using DocReader = std::function<QString(const QString& projectFolder, qsizetype limit)>;

// Characters kept of each document for the local search and for the AI's project list.
constexpr qsizetype docLimit = 2500;
constexpr qsizetype promptDocLimit = 300;
// Characters of the documents and of the summary in one line of the AI's project list.
constexpr qsizetype promptDocChars = 240;
constexpr qsizetype promptSummaryChars = 200;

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

// "- name: summary | Docs: documents", the documents on one line and both texts shortened.
QString promptLine(const SearchSource& source, const QString& docsText);
QString projectList(const std::vector<SearchSource>& sources, const DocReader& read);
QString aiSearchPrompt(qsizetype projectCount, const QString& query, const QString& projectList);
// "haiku" for Claude, otherwise the provider's fast model.
QString aiSearchModel(const WibbeltConfig& config);

// The answer object found in the model's text, however wrapped; absent when none decodes.
std::optional<AISearchAnswer> parseAnswer(const QString& text);
// The named projects in the AI's order, matched by display name regardless of letter case
// (the first of two equal names wins); unknown names and repeats dropped, no cut to five.
std::vector<AISearchHit> matchHits(const AISearchAnswer& answer, const std::vector<FolderCache>& cache);
// The status line after an answer was read.
QString resultStatus(const QString& query, qsizetype hitCount);

} // namespace tavrin::portfolioSearch
