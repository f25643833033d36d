#pragma once

// The routing part of the callouts' slice: a callout placed by its words alone, on the known
// projects and the PARA book as they are now; the targets, the names of projects and places,
// the follow-up questions, and the nicknames learnt from the user's choices. Owned by the slice
// (CalloutStore).

#include "Tavrin/Callouts/CalloutFollowUp.h"
#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/ReadModel/RoutingReading.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class CalloutStore;

class CalloutRouting final : public RoutingReading {
public:
    explicit CalloutRouting(CalloutStore& callouts);
    CalloutRouting(const CalloutRouting&) = delete;
    CalloutRouting& operator=(const CalloutRouting&) = delete;

    std::optional<Find> prepareZuruf(const CalloutDraft& draft) const override;
    std::vector<ZurufRouter::Candidate> zurufCandidates() const override;
    std::vector<ZurufRouter::Candidate> vocabCandidates() const override;
    Find routeWithoutAI(const Find& find) const;
    // The user chose `path` for a callout with this text: learns the nickname it uses.
    void learnAlias(const QString& text, const QString& path);
    CalloutFollowUp::Rueckfrage rueckfrage(const Find& find) const override;
    std::vector<CalloutFollowUp::ProjectOption> rueckfrageProjects(const Find& find) const override;
    const FolderCache* uniqueFolder(const QString& name) const override;

    // How status lines name a project path and the place a callout lives in.
    std::optional<QString> projectName(const std::optional<QString>& path) const override;
    QString placeName(const Find& find) const;

private:
    const CalloutRouter& router() const;

    CalloutStore& m_callouts;
    // The router of the projects and book it was built from; rebuilt when either moved on.
    mutable std::optional<CalloutRouter> m_router;
    mutable qint64 m_routerSteering = -1;
    mutable qint64 m_routerBook = -1;
};

} // namespace tavrin
