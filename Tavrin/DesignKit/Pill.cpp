/*
 * Draws a text on a capsule that keeps to its content's size: the fixed policy stops a layout from
 * stretching it. The label alone holds the text.
 */
#include "Tavrin/DesignKit/Pill.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

Pill::Pill(const QString& text, QWidget* parent) : QWidget(parent), m_text(new KitLabel(text))
{
    m_text->style(TextStyle::caption, QFont::Medium);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(m_text);
}

QString Pill::text() const
{
    return m_text->text();
}

void Pill::paintEvent(QPaintEvent*)
{
    // Linux has no glass: a light capsule with a hairline stands for it.
    QPainter painter(this);
    // Half the height as radius makes the ends half circles: a pill 22 high gets 11.
    Shapes::rounded(painter, QRectF(rect()), height() / 2.0, Color::quaternaryFill(palette()),
                    Shapes::Stroke{Color::quaternary(palette()), 0.5});
}

} // namespace tavrin
