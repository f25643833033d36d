/*
 * Turns the source lists into hash maps and sets once, in the constructor, and then answers
 * per-row questions from them without changing them. factsOf() is where the answers come together:
 * a local project gathers its facts by id, by path and through a match in the GitHub inventory,
 * while a GitHub-only repository needs just its own data and the time. The one m_now serves every
 * time-dependent answer, so rows built from the same object are judged at the same moment.
 */
#include "Tavrin/Projects/TableLookups.h"

#include "Tavrin/Lifecycle/RemoteProposal.h"
#include "Tavrin/ReadModel/RepoOwnership.h"

namespace tavrin {

TableLookups::TableLookups(TableSources sources)
    : m_now(sources.now),
      m_selected(std::move(sources.selected)),
      m_deepRunning(std::move(sources.deepRunning)),
      m_inventory(std::move(sources.inventory)),
      m_costHint(std::move(sources.costHint)),
      m_goalLine(std::move(sources.goalLine))
{
    m_steering.reserve(qsizetype(sources.steering.size()));
    // The contains() test is what lets the first row win, because QHash::emplace replaces the
    // value of a key that is already there.
    for (SteeringItem& item : sources.steering)
        if (!m_steering.contains(item.id))
            m_steering.emplace(item.id, std::move(item));
    // The maps hold positions, not pointers: a copy of this object has its own vector, and copied
    // pointers would still lead into the old one.
    for (qsizetype i = 0; i < qsizetype(m_inventory.size()); ++i) {
        const GitHubRepo& repo = m_inventory[size_t(i)];
        const QString slug = repo.slug.toCaseFolded();
        const QString name = repo.name.toCaseFolded();
        if (!m_inventoryBySlug.contains(slug))
            m_inventoryBySlug.insert(slug, i);
        if (!m_inventoryByName.contains(name))
            m_inventoryByName.insert(name, i);
    }
    // Without a snapshot the set stays empty and no project counts as still running.
    if (sources.running) {
        for (const Abraeumer::Server& server : sources.running->servers)
            m_runningPaths.insert(server.projectPath);
        for (const Abraeumer::Container& container : sources.running->containers)
            m_runningPaths.insert(container.projectPath);
    }
    for (const Doorman::Match& match : sources.twins)
        if (!m_twins.contains(match.newPath))
            m_twins.insert(match.newPath, match.otherName);
    // Each tool is listed once per project, however many sessions it has there: sessions of "b",
    // "a" and "b" on one path end as "a", "b" after the sort below.
    for (const SessionWatch::Session& session : sources.sessions) {
        QStringList& tools = m_sessionTools[session.projectPath];
        if (!tools.contains(session.tool))
            tools.append(session.tool);
    }
    for (QStringList& tools : m_sessionTools)
        tools.sort();
}

const SteeringItem* TableLookups::steering(const QUuid& id) const
{
    const auto found = m_steering.constFind(id);
    return found == m_steering.cend() ? nullptr : &found.value();
}

qint64 TableLookups::liveStale(const PriorityProject& project) const
{
    const SteeringItem* item = steering(project.id);
    // The test is for presence, not for the number, so a live value of 0 days still takes
    // precedence over the scan's.
    return item && item->staleDays ? *item->staleDays : project.staleDays;
}

RowFacts TableLookups::factsOf(const TableRow& row) const
{
    if (const PriorityProject* project = row.project())
        return localFacts(*project);
    // A row holds one of two kinds, so repo() is not null once project() is.
    return remoteFacts(*row.repo());
}

// The slug from the project's URL is tried first, as it is more specific than a name. Without a
// URL, without a slug in it, or with a slug the inventory lacks, the project's name decides; both
// comparisons ignore case.
const GitHubRepo* TableLookups::inventoryMatch(const PriorityProject& project) const
{
    if (project.githubUrl) {
        if (const std::optional<QString> slug = RepoOwnership::repoSlug(*project.githubUrl)) {
            const auto found = m_inventoryBySlug.constFind(slug->toCaseFolded());
            if (found != m_inventoryBySlug.cend())
                return &m_inventory[size_t(*found)];
        }
    }
    const auto found = m_inventoryByName.constFind(project.name.toCaseFolded());
    return found == m_inventoryByName.cend() ? nullptr : &m_inventory[size_t(*found)];
}

RowFacts TableLookups::localFacts(const PriorityProject& project) const
{
    RowFacts facts;
    if (const SteeringItem* item = steering(project.id)) {
        facts.steering = *item;
        facts.decided = item->hasDecision(m_now);
        facts.reviewDue = item->reviewDue(m_now);
    }
    facts.selected = m_selected.contains(project.id);
    facts.deepRunning = m_deepRunning.contains(project.id);
    if (const GitHubRepo* match = inventoryMatch(project)) {
        facts.matched = true;
        facts.matchIsFork = match->isFork;
        facts.matchIsPrivate = match->isPrivate;
    }
    facts.liveStale = liveStale(project);
    facts.stillRunning = m_runningPaths.contains(project.path);
    // Calling an empty std::function throws, so an absent source is skipped and the fact keeps its
    // default; the goal line below works the same way.
    if (m_costHint)
        facts.costHint = m_costHint(project.path);
    facts.sessionTools = m_sessionTools.value(project.path);
    const auto twin = m_twins.constFind(project.path);
    if (twin != m_twins.cend())
        facts.twinOf = *twin;
    if (m_goalLine)
        facts.goalLine = m_goalLine(project.path);
    return facts;
}

// Facts that rest on a project id or a local path keep their RowFacts defaults here.
RowFacts TableLookups::remoteFacts(const GitHubRepo& repo) const
{
    RowFacts facts;
    facts.remoteProposal = SteeringEngine::remoteProposalOf(repo, m_now);
    facts.remoteStale = repo.staleDays(m_now);
    return facts;
}

} // namespace tavrin
