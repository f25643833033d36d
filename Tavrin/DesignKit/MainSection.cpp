/*
 * Holds its title in the label alone, and keeps look and margins in static methods so that other
 * headers can share them.
 */
#include "Tavrin/DesignKit/MainSection.h"

#include <QBoxLayout>

namespace tavrin {

MainSection::MainSection(const QString& title, QWidget* parent) : QWidget(parent), m_title(new KitLabel(title))
{
    styleHeading(*m_title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding());
    layout->addWidget(m_title);
}

QString MainSection::title() const
{
    return m_title->text();
}

void MainSection::styleHeading(KitLabel& label)
{
    label.points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
}

QMargins MainSection::padding()
{
    // The 10 at either side equals the side margins of MainRow's layout, which lines the heading
    // up with the rows.
    return QMargins(10, 14, 10, 4);
}

} // namespace tavrin
