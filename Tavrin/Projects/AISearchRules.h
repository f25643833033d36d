#pragma once

// The pure parts of the AI search: the project list and the prompt it asks, the model, and how
// the AI's answer is read and matched back to projects. Free of state; the project list reads
// documents, blocks and runs on a worker.

#include "Tavrin/Projects/AISearchAnswer.h"
#include "Tavrin/Projects/AISearchHit.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/PortfolioSearch.h"
#include "Tavrin/Store/SearchSource.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {
struct WibbeltConfig;
}

namespace tavrin::aiSearchRules {

// Characters kept of each document for the AI's project list.
constexpr qsizetype promptDocLimit = 300;
// Characters of the documents and of the summary in one line of the AI's project list.
constexpr qsizetype promptDocChars = 240;
constexpr qsizetype promptSummaryChars = 200;

// "- name: summary | Docs: documents", the documents on one line and both texts shortened.
QString promptLine(const SearchSource& source, const QString& docsText);
QString projectList(const std::vector<SearchSource>& sources, const portfolioSearch::DocReader& read);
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

} // namespace tavrin::aiSearchRules
