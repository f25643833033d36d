/*
 * Turns projects, ideas and clusters into nodes and typed edges, and answers queries on the
 * result. build() filters and sorts the projects first; the later steps look up only those kept,
 * so no edge leads to a dropped one. Node ids carry a prefix for their kind (p:, th:, t:, i:),
 * which keeps a theme and a technology of the same name apart. Edges pass through an EdgeSet,
 * which refuses loops, merges repeats and returns them in id order. The constructor counts the
 * degrees once, so edges changed afterwards leave degreeIndex stale.
 */
#include "Tavrin/Brain/BrainGraph.h"

#include <QMap>

#include <algorithm>
#include <map>

namespace tavrin {

namespace {

using Node = BrainGraph::Node;
using Edge = BrainGraph::Edge;
using ProjectInput = BrainGraph::ProjectInput;

// Both directions of the conversion read this table; a kind without a row would turn into an empty
// text.
constexpr std::pair<BrainGraph::NodeKind, const char*> nodeKinds[] = {{BrainGraph::NodeKind::Projekt, "Projekt"},
                                                                      {BrainGraph::NodeKind::Idee, "Idee"},
                                                                      {BrainGraph::NodeKind::Thema, "Thema"},
                                                                      {BrainGraph::NodeKind::Technik, "Technik"}};
// These texts also end the edge ids, so changing one changes the ids and can change the order of
// the edges.
constexpr std::pair<BrainGraph::EdgeKind, const char*> edgeKinds[] = {{BrainGraph::EdgeKind::Thema, "Thema"},
                                                                      {BrainGraph::EdgeKind::Resonanz, "Resonanz"},
                                                                      {BrainGraph::EdgeKind::Merge, "zusammenführen"},
                                                                      {BrainGraph::EdgeKind::Technik, "nutzt"},
                                                                      {BrainGraph::EdgeKind::Idee, "passt zu"}};

// A text order key: canonical composition, compared by code point.
struct TextKey {
    bool operator()(const QString& a, const QString& b) const { return BrainGraph::textBefore(a, b); }
};

// Strips tabs and Unicode space separators, the no-break space among them, but keeps line breaks,
// which QString::trimmed() would remove. A text of blanks alone comes out empty.
QString trimmedOfSpaces(const QString& text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Collects edges by id; the first made for an id stays (all weigh the same).
class EdgeSet {
public:
    void add(const QString& x, const QString& y, BrainGraph::EdgeKind kind)
    {
        if (x == y)
            return;
        // Putting the ends in text order gives both directions one id: (p:b, p:a) and (p:a, p:b)
        // both become "p:a|p:b|Resonanz".
        const bool xFirst = BrainGraph::textBefore(x, y);
        Edge edge{xFirst ? x : y, xFirst ? y : x, kind, 1.0f, std::nullopt};
        const QString id = edge.id();
        const auto found = m_edges.find(id);
        if (found == m_edges.end())
            m_edges.emplace(id, std::move(edge));
        else if (found->second.weight < edge.weight)
            found->second = std::move(edge);
    }
    std::vector<Edge> sorted() const
    {
        std::vector<Edge> out;
        for (const auto& [id, edge] : m_edges)
            out.push_back(edge);
        return out;
    }

private:
    std::map<QString, Edge, TextKey> m_edges;
};

QString projectNode(const QString& path)
{
    return QStringLiteral("p:") + path;
}

QString members(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" projects");
}

std::vector<ProjectInput> keptProjects(const std::vector<ProjectInput>& projects, const BrainGraph::Options& options)
{
    std::vector<ProjectInput> kept;
    for (const ProjectInput& project : projects) {
        if (project.retired)
            continue;
        // A missing verdict compares unequal to Stopp, so an undecided project stays.
        if (!options.includeStopped && project.verdict == PortfolioDecision::Verdict::Stopp)
            continue;
        kept.push_back(project);
    }
    // Stable, so projects whose names differ only in case keep their input order; that decides
    // which of them byName finds in build().
    std::stable_sort(kept.begin(), kept.end(), [](const ProjectInput& a, const ProjectInput& b) {
        return BrainGraph::textBefore(a.name.toLower(), b.name.toLower());
    });
    return kept;
}

// Groups of member paths by name, in text order of the names; each group's paths in text order.
using Groups = std::map<QString, std::vector<QString>, TextKey>;

// Makes one hub node for each group of `least` to `most` members, both included, and joins each
// member to it. With 2 and 40, a group of 1 or of 41 is left out whole, without node or edges.
void addGroupNodes(const Groups& groups, qsizetype least, qsizetype most, const QString& prefix,
                   BrainGraph::NodeKind nodeKind, BrainGraph::EdgeKind edgeKind, std::vector<Node>& nodes,
                   EdgeSet& edges)
{
    for (const auto& [name, paths] : groups) {
        const qsizetype count = qsizetype(paths.size());
        if (count < least || count > most)
            continue;
        nodes.push_back({prefix + name, nodeKind, name, members(count), std::nullopt, std::nullopt});
        std::vector<QString> ordered = paths;
        std::stable_sort(ordered.begin(), ordered.end(), BrainGraph::textBefore);
        for (const QString& path : ordered)
            edges.add(projectNode(path), prefix + name, edgeKind);
    }
}

void appendOnce(std::vector<QString>& list, const QString& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

} // namespace

// The kind is part of the id, so two nodes can be joined once for each kind.
QString Edge::id() const
{
    return a + u'|' + b + u'|' + BrainGraph::toString(kind);
}

bool BrainGraph::textBefore(const QString& a, const QString& b)
{
    // Composing first makes "e" with a combining acute equal to "é". UCS-4 is needed because in
    // UTF-16 a surrogate pair, starting at D800 or above, would sort before U+E000 to U+FFFF.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

BrainGraph::BrainGraph(std::vector<Node> nodesIn, std::vector<Edge> edgesIn)
    : nodes(std::move(nodesIn)), edges(std::move(edgesIn))
{
    // Reads the members, since the parameters have been moved from. Two edges of different kinds
    // between the same nodes count twice at each end.
    for (const Edge& edge : edges) {
        ++degreeIndex[edge.a];
        ++degreeIndex[edge.b];
    }
}

// The nodes come in the order of the steps: projects, themes, technologies, ideas. Moving a step
// changes that order, while the edges are sorted by id at the end.
BrainGraph BrainGraph::build(const std::vector<ProjectInput>& projects, const std::vector<IdeaInput>& ideas,
                             const std::vector<Cluster>& clusters, const Options& options)
{
    const std::vector<ProjectInput> kept = keptProjects(projects, options);
    std::vector<Node> nodes;
    // Both maps point into `kept`, which must not grow or be reordered from here on. Where several
    // projects share an id or a lower-case name, the first one wins.
    QHash<QUuid, const ProjectInput*> byId;
    QHash<QString, const ProjectInput*> byName;
    for (const ProjectInput& project : kept) {
        nodes.push_back(
            {projectNode(project.path), NodeKind::Projekt, project.name, std::nullopt, project.verdict, project.id});
        if (!byId.contains(project.id))
            byId.insert(project.id, &project);
        if (!byName.contains(project.name.toLower()))
            byName.insert(project.name.toLower(), &project);
    }
    EdgeSet edges;
    Groups themes;
    for (const ProjectInput& project : kept) {
        // A topic listed twice by one project must count once, or that project alone would reach
        // the two members a theme needs.
        QSet<QString> seen;
        for (const QString& topic : project.topics) {
            if (!seen.contains(topic)) {
                seen.insert(topic);
                themes[topic].push_back(project.path);
            }
        }
    }
    addGroupNodes(themes, 2, std::numeric_limits<qsizetype>::max(), QStringLiteral("th:"), NodeKind::Thema,
                  EdgeKind::Thema, nodes, edges);
    for (const Cluster& cluster : clusters) {
        std::vector<const ProjectInput*> left;
        for (const QUuid& id : cluster) {
            if (const ProjectInput* project = byId.value(id))
                left.push_back(project);
        }
        // A cluster becomes a star around its first kept project, not a full mesh: of A, B, C, D
        // with B dropped, the edges are A–C and A–D. With fewer than two left there is none.
        for (size_t i = 1; i < left.size(); ++i)
            edges.add(projectNode(left.front()->path), projectNode(left[i]->path), EdgeKind::Resonanz);
    }
    for (const ProjectInput& project : kept) {
        if (!project.mergeInto)
            continue;
        // The target is found by name, ignoring case. An unknown or dropped target gives no edge,
        // nor does a project that names itself, as add() refuses equal ends.
        if (const ProjectInput* target = byName.value(project.mergeInto->toLower()))
            edges.add(projectNode(project.path), projectNode(target->path), EdgeKind::Merge);
    }
    if (options.includeTechnik) {
        Groups technologies;
        for (const ProjectInput& project : kept) {
            for (const QString& tag : project.tags) {
                // "Qt" and " qt " both become "qt"; appendOnce then counts a project with both
                // tags once.
                const QString technology = trimmedOfSpaces(tag.toLower());
                if (!technology.isEmpty())
                    appendOnce(technologies[technology], project.path);
            }
        }
        addGroupNodes(technologies, 2, options.maxHubSize, QStringLiteral("t:"), NodeKind::Technik, EdgeKind::Technik,
                      nodes, edges);
    }
    if (options.includeIdeas) {
        for (const IdeaInput& idea : ideas) {
            const QString id = QStringLiteral("i:") + idea.id;
            // An idea gets its node even when none of its related projects is found; it then
            // stands without edges.
            nodes.push_back({id, NodeKind::Idee, idea.title, std::nullopt, std::nullopt, std::nullopt});
            for (const QString& related : idea.relatedProjects) {
                if (const ProjectInput* project = byName.value(related.toLower()))
                    edges.add(id, projectNode(project->path), EdgeKind::Idee);
            }
        }
    }
    return BrainGraph(std::move(nodes), edges.sorted());
}

// A node joined by edges of two kinds appears twice, once with each edge. An unknown id gives an
// empty list.
std::vector<std::pair<Node, Edge>> BrainGraph::neighbours(const QString& id) const
{
    QHash<QString, const Node*> byId;
    for (const Node& node : nodes) {
        if (!byId.contains(node.id))
            byId.insert(node.id, &node);
    }
    std::vector<std::pair<Node, Edge>> found;
    for (const Edge& edge : edges) {
        const QString* other = edge.a == id ? &edge.b : edge.b == id ? &edge.a : nullptr;
        if (!other)
            continue;
        // The public constructor accepts edges whose ends have no node; those are passed over
        // here.
        if (const Node* node = byId.value(*other))
            found.emplace_back(*node, edge);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.second.weight != y.second.weight)
            return x.second.weight > y.second.weight;
        return textBefore(x.first.title, y.first.title);
    });
    return found;
}

// Searches breadth first, one ring of nodes in each pass. In a chain a–b–c–d, two hops from a
// reach a, b and c. With zero or negative hops, or an id no edge touches, the result is the id
// alone.
QSet<QString> BrainGraph::neighbourhood(const QString& id, int hops) const
{
    QHash<QString, QStringList> adjacent;
    for (const Edge& edge : edges) {
        adjacent[edge.a] << edge.b;
        adjacent[edge.b] << edge.a;
    }
    QSet<QString> reached{id};
    QSet<QString> frontier{id};
    for (int pass = 0; pass < hops; ++pass) {
        QSet<QString> next;
        for (const QString& at : frontier) {
            for (const QString& other : adjacent.value(at))
                next.insert(other);
        }
        // Taking away what is already reached stops the search from walking back; once the
        // frontier is empty, further passes add nothing.
        frontier = next - reached;
        reached += frontier;
    }
    return reached;
}

QString BrainGraph::toString(NodeKind kind)
{
    for (const auto& [value, text] : nodeKinds) {
        if (value == kind)
            return QString::fromUtf8(text);
    }
    return {};
}

// The match is exact, case included: "thema" gives nullopt.
std::optional<BrainGraph::NodeKind> BrainGraph::nodeKindFromString(const QString& text)
{
    for (const auto& [value, raw] : nodeKinds) {
        if (QString::fromUtf8(raw) == text)
            return value;
    }
    return std::nullopt;
}

QString BrainGraph::toString(EdgeKind kind)
{
    for (const auto& [value, text] : edgeKinds) {
        if (value == kind)
            return QString::fromUtf8(text);
    }
    return {};
}

// Expects the text of the table, not the enumerator's name: "zusammenführen" gives Merge, "Merge"
// gives nullopt.
std::optional<BrainGraph::EdgeKind> BrainGraph::edgeKindFromString(const QString& text)
{
    for (const auto& [value, raw] : edgeKinds) {
        if (QString::fromUtf8(raw) == text)
            return value;
    }
    return std::nullopt;
}

} // namespace tavrin
