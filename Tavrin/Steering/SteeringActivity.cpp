/*
 * Joins three sources into one activity record per cached folder: the store's folders, the
 * steering's inputs and the steering rows. activityLocals first builds lookup tables for rows by
 * id and repositories by slug, then walks the folders once and fills in what it finds. A folder
 * without a match still gets its record, with the missing parts left empty.
 */
#include "Tavrin/Steering/SteeringActivity.h"

#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/Steering/SteeringRowCache.h"
#include "Tavrin/Steering/SteeringSources.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

SteeringActivity::SteeringActivity(const WibbeltStore& store, const Clock& clock, const SteeringSources& sources,
                                   const SteeringRowCache& rows)
    : m_store(store), m_clock(clock), m_sources(sources), m_rows(rows)
{
}

const std::vector<InventoryRepo>& SteeringActivity::githubInventory() const
{
    return m_sources.inputs().githubInventory;
}

const QHash<QString, QDateTime>& SteeringActivity::claudeActivity() const
{
    return m_sources.inputs().claudeActivity;
}

std::vector<ActivityLocal> SteeringActivity::activityLocals() const
{
    // Read once, so that every row's decision is judged at the same moment.
    const QDateTime now = m_clock();
    // Holds pointers into the row list, not copies; the list must stay unchanged until the loop
    // below has read them.
    QHash<QUuid, const SteeringItem*> rows;
    for (const SteeringItem& item : m_rows.steeringItems())
        rows.insert(item.id, &item);
    const SteeringInputs& inputs = m_sources.inputs();
    QHash<QString, const InventoryRepo*> bySlug;
    // The first repository with a slug wins; a plain insert would let a later duplicate replace
    // it. Lower-casing here and at the lookup lets "Me/App" find "me/app".
    for (const InventoryRepo& repo : inputs.githubInventory)
        if (!bySlug.contains(repo.slug.toLower()))
            bySlug.insert(repo.slug.toLower(), &repo);
    const WibbeltConfig& config = m_store.state().config;
    std::vector<ActivityLocal> locals;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        ActivityLocal local{row.id, row.displayName, {}, {}, {}, {}, {}};
        if (row.data) {
            local.url = row.data->git.githubUrl;
            if (row.data->git.lastCommitDate)
                local.lastCommit = PortfolioDecision::date(*row.data->git.lastCommitDate);
        }
        if (local.url) {
            const RepoOrigin origin = RepoOwnership::classify(RepoOwnership::remoteOwner(*local.url),
                                                              config.githubUsername, config.githubOrgs);
            const auto slug = RepoOwnership::repoSlug(*local.url);
            // The push date is taken only for a repository classed as the user's own or of one of
            // their organisations. A slug missing from the table yields a null pointer and leaves
            // lastPush empty.
            if ((origin == RepoOrigin::OwnPersonal || origin == RepoOrigin::OwnOrg) && slug)
                if (const InventoryRepo* repo = bySlug.value(slug->toLower()))
                    local.lastPush = repo->pushedAt;
        }
        // Sessions are keyed by folder path, while the steering rows below are found by id.
        if (const auto session = inputs.claudeActivity.constFind(row.path); session != inputs.claudeActivity.cend())
            local.lastClaude = *session;
        if (const SteeringItem* item = rows.value(row.id)) {
            // The decision is dereferenced on the word of hasDecision alone, so that must be true
            // only when one is present.
            local.verdict = item->hasDecision(now)
                ? QStringLiteral("Decided: ") + PortfolioDecision::label(item->decision->verdict)
                : QStringLiteral("Proposal: ") + PortfolioDecision::label(item->proposal.verdict);
        }
        locals.push_back(std::move(local));
    }
    return locals;
}

} // namespace tavrin
