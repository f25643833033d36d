/*
 * Turns a node into a fixed colour and a word for its state, without touching any other data. Both
 * lookups decide by kind first, and only a project leaves that switch to have its verdict read, so
 * a verdict on a theme, technology or idea has no effect.
 */
#include "Tavrin/Brain/Views/BrainStyle.h"

namespace tavrin::BrainStyle {

QColor color(const BrainGraph::Node& node)
{
    // There is no default label, so a compiler that checks enum switches can point here when a
    // kind is added.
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
    // This has to come before the dereference below, which is undefined on an empty optional.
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
    // Reached only by a value outside the four verdicts; it gets the same gray as an undecided
    // project.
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
    // A value outside the four kinds yields a null string.
    return {};
}

} // namespace tavrin::BrainStyle
