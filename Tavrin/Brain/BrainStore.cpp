#include "Tavrin/Brain/BrainStore.h"

#include "Tavrin/Brain/BrainInput.h"
#include "Tavrin/Brain/BrainLayout.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

BrainStore::BrainStore(WibbeltStore& store) : m_store(store)
{
}

BrainStore::~BrainStore() = default;

void BrainStore::setOptions(BrainGraph::Options options)
{
    if (options == m_options)
        return;
    m_options = options;
    rebuildBrain();
}

void BrainStore::rebuildBrain()
{
    rebuild(); // runs on by itself
}

QCoro::Task<> BrainStore::rebuild()
{
    const quint64 generation = ++m_generation;
    std::vector<BrainGraph::Cluster> clusters;
    if (const ResonanceStore* resonances = m_store.findSlice<ResonanceStore>()) {
        for (const ResonanceCluster& cluster : resonances->state().resonanceClusters)
            clusters.push_back(cluster.memberIds);
    }
    const SteeringStore* steering = m_store.findSlice<SteeringStore>();
    BrainInput input = BrainInput::gather(m_store.state().cachedFolders,
                                          steering ? steering->steeringItems() : std::vector<SteeringItem>{}, {},
                                          std::move(clusters), dates::now());
    m_building = true;
    Q_EMIT brainChanged();
    QPointer self(this);
    using Built = std::pair<BrainGraph, QHash<QString, QPointF>>;
    const std::function<Built()> build = [input = std::move(input), options = m_options] {
        BrainGraph graph = BrainGraph::build(input.projects, input.ideas, input.clusters, options);
        QHash<QString, QPointF> layout = BrainLayout::compute(graph, BrainLayout::defaultCanvas,
                                                              BrainLayout::defaultIterations);
        return Built{std::move(graph), std::move(layout)};
    };
    Built built = co_await runOnIoPool(build);
    if (!self || generation != m_generation)
        co_return;
    m_graph = std::move(built.first);
    m_layout = std::move(built.second);
    m_building = false;
    Q_EMIT brainChanged();
}

} // namespace tavrin
