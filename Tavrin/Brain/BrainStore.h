#pragma once

// The brain graph in the store: gathered from the project rows, the steering rows and the
// resonance clusters, then built and laid out on a worker. Builds are numbered, so one that
// ends after a later one has started is dropped.

#include "Tavrin/Brain/BrainGraph.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointF>

namespace tavrin {

class WibbeltStore;

class BrainStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainStore)

public:
    explicit BrainStore(WibbeltStore& store);
    ~BrainStore() override;

    const BrainGraph& graph() const { return m_graph; }
    const QHash<QString, QPointF>& layout() const { return m_layout; }
    bool building() const { return m_building; }
    BrainGraph::Options options() const { return m_options; }
    void setOptions(BrainGraph::Options options);

    // Gathers the inputs now and builds on a worker; returns at once.
    void rebuildBrain();
    QCoro::Task<> rebuild();

Q_SIGNALS:
    // The graph and its layout, or whether a build runs.
    void brainChanged();

private:
    WibbeltStore& m_store;
    BrainGraph m_graph;
    QHash<QString, QPointF> m_layout;
    BrainGraph::Options m_options;
    bool m_building = false;
    quint64 m_generation = 0;
};

} // namespace tavrin
