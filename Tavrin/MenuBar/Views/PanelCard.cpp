/*
 * Stacks the card in one vertical column: the constructor puts the heading first, and add appends
 * below it, so rows appear in the order of the calls. The outline is painted afresh on each
 * repaint.
 */
#include "Tavrin/MenuBar/Views/PanelCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

PanelCard::PanelCard(const QString& title, QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("panelCard"));
    setAccessibleName(title);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(7);
    auto* heading = new KitLabel(title, this);
    heading->points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    m_column->addWidget(heading);
}

void PanelCard::add(QWidget* row)
{
    m_column->addWidget(row);
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel stroke inside the widget; on the bare rectangle
    // half of the line would be clipped.
    Shapes::rounded(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, Qt::transparent,
                    Shapes::Stroke{Color::primary(palette(), 0.12), 1});
}

} // namespace tavrin
