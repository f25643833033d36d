/*
 * Wraps the canvas in a card and keeps its surroundings in step with the data: the constructor and
 * later callers both go through setDiagram(), which sets the accessible name, the hint, the icon's
 * colour and the canvas together.
 */
#include "Tavrin/Projects/Views/ArchDiagramView.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolHeading.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/ArchDiagramLayout.h"
#include "Tavrin/Projects/Views/ArchDiagramCanvas.h"

#include <QBoxLayout>

namespace tavrin {

ArchDiagramView::ArchDiagramView(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent,
                                 QWidget* parent)
    : QWidget(parent),
      m_icon(new SymbolIcon(QStringLiteral("square.stack.3d.up"), 16)),
      m_canvas(new ArchDiagramCanvas),
      m_hint(new KitLabel(
          QStringLiteral("Re-analyze the project to get connection arrows (the deep analysis now includes them).")))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Panel;
    outer->addWidget(panel);
    panel->add(symbolHeading(m_icon, QStringLiteral("Architecture map")));
    panel->add(m_canvas);
    m_hint->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).wrapping();
    panel->add(m_hint);
    setDiagram(std::move(layers), std::move(edges), accent);
}

void ArchDiagramView::setDiagram(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent)
{
    // Both counts are read before the lists are moved on the last line; after the move they may be
    // empty.
    setAccessibleName(ArchDiagramLayout::accessibleName(layers.size(), edges.size()));
    m_hint->setVisible(edges.empty());
    m_icon->setColor(accent);
    m_canvas->setDiagram(std::move(layers), std::move(edges), accent);
}

bool ArchDiagramView::showsEdgeHint() const
{
    // isHidden() tells what setVisible() asked for, so the answer holds even before the card
    // itself is on screen, when isVisible() would be false.
    return !m_hint->isHidden();
}

} // namespace tavrin
