/*
 * Builds two layout fragments for cards: headerRow() gives back a row that its caller still has to
 * insert into a layout, while panelIn() installs its layout itself.
 */
#include "Tavrin/Projects/Views/CockpitParts.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin::CockpitParts {

QHBoxLayout* headerRow(const QString& symbol, const QString& title, const std::optional<QColor>& color, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* icon = new SymbolIcon(symbol, 15, true, parent);
    if (color)
        icon->setColor(*color);
    else
        icon->setTone(KitLabel::Tone::secondary);
    auto* label = new KitLabel(title, parent);
    label->style(TextStyle::headline).wrapping(); // a long radar title wraps in a narrow column
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

// `host` must not have a layout yet: Qt does not install a second one, and the panel would then
// not be laid out.
Panel* panelIn(QWidget* host)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Panel(host);
    layout->addWidget(panel);
    return panel;
}

} // namespace tavrin::CockpitParts
