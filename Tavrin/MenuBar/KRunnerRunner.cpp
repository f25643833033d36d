/*
 * Answers KRunner's calls from the project search index: a query becomes a ranked list of matches,
 * and running one hands its entity id to the open callback. The index is held by reference, so it
 * must outlive the runner.
 */
#include "Tavrin/MenuBar/KRunnerRunner.h"

#include "Tavrin/MenuBar/ProjectSearchIndex.h"

#include <QDBusMetaType>

namespace tavrin {

namespace {

// Later matches rank lower, the best at 1.
constexpr double relevanceStep = 0.01;
constexpr double lowestRelevance = 0.1;

} // namespace

KRunnerRunner::KRunnerRunner(const ProjectSearchIndex& index, Open open, QObject* parent)
    : QObject(parent), m_index(index), m_open(std::move(open))
{
}

void KRunnerRunner::registerTypes()
{
    qDBusRegisterMetaType<KRunnerMatch>();
    // The slots return lists, and a list is a type of its own to the bus, registered besides its
    // element.
    qDBusRegisterMetaType<QList<KRunnerMatch>>();
    qDBusRegisterMetaType<KRunnerAction>();
    qDBusRegisterMetaType<QList<KRunnerAction>>();
}

QList<KRunnerAction> KRunnerRunner::Actions()
{
    return {};
}

QList<KRunnerMatch> KRunnerRunner::Match(const QString& query)
{
    QList<KRunnerMatch> matches;
    const QString wanted = ProjectEntity::normalized(query);
    for (const ProjectEntity& entity : m_index.search({query})) {
        const bool exact = ProjectEntity::normalized(entity.name) == wanted;
        // The first match gets 1.0 and the eleventh 0.9; from the 91st on all share the floor of
        // 0.1.
        const double relevance = std::max(lowestRelevance, 1.0 - relevanceStep * double(matches.size()));
        matches.append({entity.id,
                        entity.name,
                        QStringLiteral("folder"),
                        exact ? KRunnerMatch::exactMatch : KRunnerMatch::possibleMatch,
                        relevance,
                        {{QStringLiteral("subtext"), entity.subtitle()}}});
    }
    return matches;
}

void KRunnerRunner::Run(const QString& matchId, const QString&)
{
    // The id is looked up again, since the index may have changed after the match was offered.
    if (m_index.item(matchId) && m_open)
        m_open(matchId);
}

} // namespace tavrin
