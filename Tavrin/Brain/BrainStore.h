#pragma once

// The brain graph in the store: gathered from the project rows, the steering rows, the themes,
// the open finds and the resonance clusters, then built and laid out on a worker, where each
// project's technology markers are read when the options ask for them. Builds are numbered,
// so one that ends after a later one has started is dropped. Also runs the AI call that finds
// the themes and keeps them in their file.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainInput.h"
#include "Tavrin/Brain/BrainTopics.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointF>

#include <optional>

namespace tavrin {

class WibbeltStore;

class BrainStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainStore)

public:
    using Layout = QHash<QString, QPointF>;
    struct Built {
        BrainGraph graph;
        Layout layout;
    };

    explicit BrainStore(WibbeltStore& store);
    ~BrainStore() override;

    const BrainGraph& graph() const { return m_graph; }
    const Layout& layout() const { return m_layout; }
    bool building() const { return m_building; }
    BrainGraph::Options options() const { return m_options; }
    void setOptions(BrainGraph::Options options);

    const std::optional<BrainTopics>& brainTopics() const { return m_topics; }
    bool computingBrainTopics() const { return m_computingTopics; }
    // Where the themes are read and written; the support folder's file unless a test says otherwise.
    void setTopicsPath(const QString& path) { m_topicsPath = path; }

    // The inputs as the store holds them now; loads the themes file while no themes are held.
    BrainInput brainInput();
    // The graph and its layout for the inputs, the markers added to the tags when asked. Blocking.
    static Built buildBrain(BrainInput input, const BrainGraph::Options& options);

    // Gathers the inputs now and builds on a worker; returns at once.
    void rebuildBrain();
    QCoro::Task<> rebuild();
    // One AI call over the projects for their themes; a call while one runs does nothing.
    void computeBrainTopics();
    QCoro::Task<> findThemes();

Q_SIGNALS:
    // The graph and its layout, or whether a build runs.
    void brainChanged();
    // The themes, or whether a theme run is going.
    void topicsChanged();

private:
    QString topicsPath() const;
    void setTopics(std::optional<BrainTopics> topics);

    WibbeltStore& m_store;
    BrainGraph m_graph;
    Layout m_layout;
    BrainGraph::Options m_options;
    bool m_building = false;
    quint64 m_generation = 0;
    std::optional<BrainTopics> m_topics;
    bool m_computingTopics = false;
    QString m_topicsPath;
};

} // namespace tavrin
