/*
 * Builds pieces for a page's layout. A section is added to the page at once, while a caption has
 * no parent until the caller places it.
 */
#include "Tavrin/DesignKit/PageParts.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QBoxLayout>

namespace tavrin::PageParts {

QVBoxLayout* section(QVBoxLayout* page, int spacing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    page->addWidget(box);
    return column;
}

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    return label;
}

} // namespace tavrin::PageParts
