#include "Tavrin/Callouts/CalloutRouting.h"

#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CalloutRouting::CalloutRouting(CalloutStore& callouts) : m_callouts(callouts)
{
}

const CalloutRouter& CalloutRouting::router() const
{
    const WibbeltStore& store = m_callouts.store();
    const qint64 book = m_callouts.para().generation();
    // Every write of the project cache moves the steering generation on.
    if (!m_router || m_routerSteering != store.steeringGeneration() || m_routerBook != book) {
        m_router.emplace(store.state().cachedFolders, m_callouts.para().book());
        m_routerSteering = store.steeringGeneration();
        m_routerBook = book;
    }
    return *m_router;
}

std::optional<Find> CalloutRouting::prepareZuruf(const CalloutDraft& draft) const
{
    const std::optional<Find> callout = draft.callout();
    if (!callout)
        return std::nullopt;
    return routeWithoutAI(*callout);
}

std::vector<ZurufRouter::Candidate> CalloutRouting::zurufCandidates() const
{
    return CalloutRouter::zurufCandidates(m_callouts.store().state().cachedFolders, m_callouts.para().book());
}

std::vector<ZurufRouter::Candidate> CalloutRouting::vocabCandidates() const
{
    return CalloutRouter::vocabCandidates(m_callouts.store().state().cachedFolders, m_callouts.para().book());
}

Find CalloutRouting::routeWithoutAI(const Find& find) const
{
    return router().route(find);
}

void CalloutRouting::learnAlias(const QString& text, const QString& path)
{
    const std::vector<FolderCache>& folders = m_callouts.store().state().cachedFolders;
    m_callouts.para().changeParaIf(
        [&](ParaBook& book) { return CalloutFollowUp::learnAlias(book, text, path, folders); });
}

CalloutFollowUp::Rueckfrage CalloutRouting::rueckfrage(const Find& find) const
{
    return CalloutFollowUp::rueckfrage(find, rueckfrageProjects(find));
}

std::vector<CalloutFollowUp::ProjectOption> CalloutRouting::rueckfrageProjects(const Find& find) const
{
    return CalloutFollowUp::rueckfrageProjects(find, m_callouts.store().state().cachedFolders);
}

const FolderCache* CalloutRouting::uniqueFolder(const QString& name) const
{
    return CalloutFollowUp::uniqueFolder(name, m_callouts.store().state().cachedFolders);
}

std::optional<QString> CalloutRouting::projectName(const std::optional<QString>& path) const
{
    return CalloutNames::projectName(path, m_callouts.store().state().cachedFolders);
}

QString CalloutRouting::placeName(const Find& find) const
{
    return CalloutNames::placeName(find, m_callouts.store().state().cachedFolders, m_callouts.para().book());
}

} // namespace tavrin
