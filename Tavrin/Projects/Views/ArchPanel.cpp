/*
 * Turns a list of layers into rows for the card it extends: fill() builds a fresh block per layer
 * and hands them all to showRows(). It runs once from the constructor and again only when
 * setLayers() brings a different list.
 */
#include "Tavrin/Projects/Views/ArchPanel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Projects/Views/ReportChip.h"

#include <QBoxLayout>

namespace tavrin {

namespace {

QWidget* layerBlock(const ArchLayer& layer, const QPalette& palette)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new KitLabel(layer.label);
    label->style(TextStyle::caption, QFont::DemiBold).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(label);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(4, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& module : layer.modules) {
        auto* chip = new ReportChip(QMargins(6, 2, 6, 2), 6, Color::quaternaryFill(palette));
        auto* text = new KitLabel(module);
        text->style(TextStyle::caption);
        chip->add(text);
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return block;
}

} // namespace

ArchPanel::ArchPanel(std::vector<ArchLayer> layers, QWidget* parent)
    : ReportCard(QStringLiteral("Architecture"), QString(), 12, parent), m_layers(std::move(layers))
{
    fill();
}

void ArchPanel::setLayers(std::vector<ArchLayer> layers)
{
    // An equal list keeps the present rows, which saves rebuilding a chip for each module.
    if (layers == m_layers)
        return;
    m_layers = std::move(layers);
    fill();
}

void ArchPanel::fill()
{
    std::vector<QWidget*> rows;
    for (const ArchLayer& item : m_layers)
        rows.push_back(layerBlock(item, palette()));
    // Reached with an empty list too, so the card is also told when there are no layers.
    showRows(rows);
}

} // namespace tavrin
