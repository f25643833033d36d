/*
 * Keeps writes of one project apart through the set of claimed ids, m_writing. A caller runs
 * claim(), then writeChained() or writeUndo(), then refreshAndRelease() or release(); the two
 * write functions do not check the claim themselves. Their file access runs on the I/O pool, while
 * the set and its signal are handled outside the pool work.
 */
#include "Tavrin/Steering/DecisionWrites.h"

#include "Tavrin/Steering/SteeringDecisions.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace tavrin {

DecisionWrites::DecisionWrites(WibbeltStore& store, QObject* parent) : QObject(parent), m_store(store)
{
}

std::optional<ProjectScanner::DiscoveredProject> DecisionWrites::discovered(const QUuid& id) const
{
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

std::optional<PortfolioDecision> DecisionWrites::cachedDecision(const QUuid& id) const
{
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == id)
            return row.data ? row.data->decision : std::nullopt;
    return std::nullopt;
}

QCoro::Task<> DecisionWrites::claim(QUuid id)
{
    QPointer self(this);
    // released() does not say which project was let go, and several writes may wait for the same
    // one. Each waiter therefore looks again: the first to resume takes the id, the others go back
    // to waiting.
    while (m_writing.contains(id)) {
        co_await qCoro(this, &DecisionWrites::released);
        if (!self)
            co_return;
    }
    m_writing.insert(id);
}

void DecisionWrites::release(const QUuid& id)
{
    // The id leaves the set before the signal, so a waiter woken by it finds the project free.
    m_writing.remove(id);
    Q_EMIT released();
}

QCoro::Task<> DecisionWrites::refreshAndRelease(DiscoveredProject project)
{
    QPointer self(this);
    QCoro::Task<> refreshing = m_store.cache().refreshOne(project);
    co_await refreshing;
    if (self)
        release(project.id);
}

QCoro::Task<PortfolioDecision> DecisionWrites::writeChained(DiscoveredProject project, PortfolioDecision made)
{
    // The history comes from the record as it is now, after any earlier write of this project.
    const std::function<PortfolioDecision()> write = [scanner = m_store.scanner(), project, made] {
        const auto record = scanner->readWibbeltFile(ProjectScanner::recordPath(project.path));
        const PortfolioDecision decision = SteeringDecisions::chained(made, record ? record->decision : std::nullopt,
                                                                      record && record->retired.value_or(false));
        // Any verdict but Weiter also marks the project retired.
        scanner->setDecision(project, decision, decision.verdict != PortfolioDecision::Verdict::Weiter);
        return decision;
    };
    co_return co_await runOnIoPool(write);
}

QCoro::Task<DecisionWrites::Undone> DecisionWrites::writeUndo(DiscoveredProject project, std::optional<QString> stamp)
{
    const std::function<Undone()> write = [scanner = m_store.scanner(), project, stamp]() -> Undone {
        const auto record = scanner->readWibbeltFile(ProjectScanner::recordPath(project.path));
        // Without a stamp whatever decision stands is undone. With one, a decision made since then
        // carries another decidedAt, so nothing is written and `written` stays false.
        if (!record || !record->decision || (stamp && record->decision->decidedAt != *stamp))
            return {};
        const PortfolioDecision::Undo undo = record->decision->undone();
        scanner->setDecision(project, undo.decision, undo.retired);
        return {true, undo.decision};
    };
    co_return co_await runOnIoPool(write);
}

QString DecisionWrites::errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace tavrin
