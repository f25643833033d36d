#pragma once

// The panel beside the brain's map or list while a node is selected: its title, status and
// subtitle, a button that opens its project, and its links grouped by edge kind, each a button
// that selects the linked node.

#include "Tavrin/Brain/BrainGraph.h"

#include <QScrollArea>

class QVBoxLayout;

namespace tavrin {

class BrainInspector final : public QScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainInspector)

public:
    static constexpr int panelWidth = 280;

    explicit BrainInspector(QWidget* parent = nullptr);

    // Shows the node of that id in the graph; the graph must outlive the panel's content.
    void inspect(const BrainGraph& graph, const BrainGraph::Node& node);
    // The heading of one group of links of the inspected node.
    static QString heading(BrainGraph::EdgeKind kind, BrainGraph::NodeKind inspected, qsizetype count);

Q_SIGNALS:
    void nodeSelected(const QString& id);
    void openProject(const QUuid& project);

private:
    void addTitle(QVBoxLayout* column, const BrainGraph::Node& node);
    void addLinks(QVBoxLayout* column, const BrainGraph& graph, const BrainGraph::Node& node);
};

} // namespace tavrin
