#pragma once

// How the callouts route words to projects, as other features read it: the targets, the names of
// projects, the follow-up question about an Inbox callout, and a new callout routed by names
// without the AI (nothing stored). The callouts feature fills it.

#include "Tavrin/ReadModel/CalloutCandidate.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/ReadModel/Rueckfrage.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class RoutingReading {
public:
    // A new callout from a source, routed by names without the AI; stores nothing. Absent when
    // there is nothing to store.
    virtual std::optional<Find> prepareZuruf(const CalloutDraft& draft) const = 0;
    // The targets words are routed to by names: the known projects with their nicknames, and
    // the same with the words of the projects' vocabulary.
    virtual std::vector<CalloutCandidate> zurufCandidates() const = 0;
    virtual std::vector<CalloutCandidate> vocabCandidates() const = 0;
    // How status lines name a project path: its display name, an unknown one by its last folder;
    // none for no path.
    virtual std::optional<QString> projectName(const std::optional<QString>& path) const = 0;
    // The one known project of exactly this display name; none when none or several carry it.
    virtual const FolderCache* uniqueFolder(const QString& name) const = 0;
    // The follow-up question about an Inbox callout, and the projects it offers.
    virtual Rueckfrage rueckfrage(const Find& find) const = 0;
    virtual std::vector<RueckfrageOption> rueckfrageProjects(const Find& find) const = 0;

protected:
    RoutingReading() = default;
    ~RoutingReading() = default;
    RoutingReading(const RoutingReading&) = default;
    RoutingReading& operator=(const RoutingReading&) = default;
};

} // namespace tavrin
