#pragma once

// The knowledge graph behind the brain page: the portfolio's projects, the themes across them,
// the technologies they use and the user's ideas, joined by typed, undirected edges. A plain
// value; the same inputs always give the same graph with nodes and edges in the same order
// (texts compared in canonical composition, by code point), whatever the hashing on the way.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct BrainGraph {
    enum class NodeKind { Projekt, Idee, Thema, Technik };
    enum class EdgeKind { Thema, Resonanz, Merge, Technik, Idee };

    struct Node {
        QString id;
        NodeKind kind = NodeKind::Projekt;
        QString title;
        std::optional<QString> subtitle;
        std::optional<PortfolioDecision::Verdict> verdict;
        std::optional<QUuid> projectId;
        bool operator==(const Node&) const = default;
    };
    struct Edge {
        QString a; // the end first in text order
        QString b;
        EdgeKind kind = EdgeKind::Thema;
        float weight = 1.0f;
        std::optional<QString> label;
        QString id() const;
        bool operator==(const Edge&) const = default;
    };
    struct Options {
        qsizetype maxHubSize = 40;
        bool includeStopped = false;
        bool includeIdeas = true;
        bool includeTechnik = true;
        bool operator==(const Options&) const = default;
    };
    struct ProjectInput {
        QUuid id;
        QString name;
        QString path;
        std::optional<PortfolioDecision::Verdict> verdict;
        std::optional<QString> mergeInto;
        QStringList tags;
        QStringList topics;
        bool retired = false;
    };
    struct IdeaInput {
        QString id;
        QString title;
        QStringList relatedProjects;
    };
    using Cluster = QList<QUuid>;

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    QHash<QString, qsizetype> degreeIndex;

    BrainGraph() = default;
    BrainGraph(std::vector<Node> nodes, std::vector<Edge> edges);

    static BrainGraph build(const std::vector<ProjectInput>& projects, const std::vector<IdeaInput>& ideas,
                            const std::vector<Cluster>& clusters, const Options& options);

    // The nodes at the other end of each edge touching the node, by weight and then title.
    std::vector<std::pair<Node, Edge>> neighbours(const QString& id) const;
    // The ids within `hops` edges of the node, its own included.
    QSet<QString> neighbourhood(const QString& id, int hops) const;
    qsizetype degree(const QString& id) const { return degreeIndex.value(id, 0); }

    static QString toString(NodeKind kind);
    static std::optional<NodeKind> nodeKindFromString(const QString& text);
    static QString toString(EdgeKind kind);
    static std::optional<EdgeKind> edgeKindFromString(const QString& text);
    // Ascending by code point of the canonical composition: canonically equivalent texts are equal.
    static bool textBefore(const QString& a, const QString& b);

    bool operator==(const BrainGraph& other) const { return nodes == other.nodes && edges == other.edges; }
};

} // namespace tavrin
