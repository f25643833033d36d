#include "Tavrin/Brain/Views/BrainStyle.h"

namespace tavrin::BrainStyle {

QColor color(const BrainGraph::Node& node)
{
    switch (node.kind) {
    case BrainGraph::NodeKind::Thema:
        return QColor(0x0a, 0x84, 0xff); // blue
    case BrainGraph::NodeKind::Technik:
        return QColor(0x30, 0xb0, 0xc7); // teal
    case BrainGraph::NodeKind::Idee:
        return QColor(0xff, 0xcc, 0x00); // yellow
    case BrainGraph::NodeKind::Projekt:
        break;
    }
    if (!node.verdict)
        return QColor(0x8e, 0x8e, 0x93); // gray
    switch (*node.verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QColor(0x34, 0xc7, 0x59); // green
    case PortfolioDecision::Verdict::Park:
        return QColor(0xff, 0x95, 0x00); // orange
    case PortfolioDecision::Verdict::Stopp:
        return QColor(0xff, 0x3b, 0x30); // red
    case PortfolioDecision::Verdict::Merge:
        return QColor(0xaf, 0x52, 0xde); // purple
    }
    return QColor(0x8e, 0x8e, 0x93);
}

QString status(const BrainGraph::Node& node)
{
    switch (node.kind) {
    case BrainGraph::NodeKind::Thema:
        return QStringLiteral("Theme");
    case BrainGraph::NodeKind::Technik:
        return QStringLiteral("Technology");
    case BrainGraph::NodeKind::Idee:
        return QStringLiteral("Idea");
    case BrainGraph::NodeKind::Projekt:
        break;
    }
    return node.verdict ? PortfolioDecision::label(*node.verdict) : QStringLiteral("Undecided");
}

QString kindName(BrainGraph::NodeKind kind)
{
    switch (kind) {
    case BrainGraph::NodeKind::Projekt:
        return QStringLiteral("Project");
    case BrainGraph::NodeKind::Idee:
        return QStringLiteral("Idea");
    case BrainGraph::NodeKind::Thema:
        return QStringLiteral("Theme");
    case BrainGraph::NodeKind::Technik:
        return QStringLiteral("Technology");
    }
    return {};
}

std::vector<LegendEntry> legend()
{
    using Verdict = PortfolioDecision::Verdict;
    const auto project = [](std::optional<Verdict> verdict) {
        BrainGraph::Node node;
        node.kind = BrainGraph::NodeKind::Projekt;
        node.verdict = verdict;
        return color(node);
    };
    const auto kind = [](BrainGraph::NodeKind of) {
        BrainGraph::Node node;
        node.kind = of;
        return color(node);
    };
    return {{project(Verdict::Weiter), QStringLiteral("Continue")},
            {project(Verdict::Park), QStringLiteral("Park")},
            {project(Verdict::Merge), QStringLiteral("Merge")},
            {project(Verdict::Stopp), QStringLiteral("Stop")},
            {project(std::nullopt), QStringLiteral("Undecided")},
            {kind(BrainGraph::NodeKind::Thema), QStringLiteral("Theme")},
            {kind(BrainGraph::NodeKind::Technik), QStringLiteral("Technology")},
            {kind(BrainGraph::NodeKind::Idee), QStringLiteral("Idea")}};
}

} // namespace tavrin::BrainStyle
