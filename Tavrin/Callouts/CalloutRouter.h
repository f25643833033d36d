#pragma once

// Places a new callout by names alone, before any AI is asked: its type from the leading word,
// its project from the projects' names and learnt nicknames, else from their vocabulary. Built
// once from the known projects and the PARA book; the store builds a new one when either changes.

#include "Tavrin/Callouts/ZurufRouteIndex.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <vector>

namespace tavrin {

class CalloutRouter final {
public:
    CalloutRouter(const std::vector<FolderCache>& projects, const ParaBook& book);

    // One candidate per known project, in list order, with the nicknames learnt for it.
    static std::vector<ZurufRouter::Candidate> zurufCandidates(const std::vector<FolderCache>& projects,
                                                               const ParaBook& book);
    // One candidate per known project with its vocabulary's aliases longer than two characters.
    static std::vector<ZurufRouter::Candidate> vocabCandidates(const std::vector<FolderCache>& projects,
                                                               const ParaBook& book);
    // The words routing reads: a text's raw value, a link's spoken words (empty without).
    static QString spokenText(const Find& find);

    // The callout typed by its leading word and, unless someone placed it already (the user
    // also by choosing no project), given the project its words name. Never sets an area or
    // the AI as the one who placed it.
    Find route(Find find) const;
    // The project the words name: by name or nickname first, then by vocabulary.
    std::optional<QString> projectFor(const QString& words) const;
    // Only the names and nicknames.
    std::optional<QString> projectByName(const QString& words) const;

private:
    ZurufRouteIndex m_byName;
    ZurufRouteIndex m_byVocabulary;
};

} // namespace tavrin
