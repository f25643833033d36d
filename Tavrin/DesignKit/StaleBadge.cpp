/*
 * Puts a coloured dot and a caption in a padded row and paints a capsule behind them. Dot colour
 * and wording are both worked out from the day count at construction, and the text read back later
 * is what the label holds.
 */
#include "Tavrin/DesignKit/StaleBadge.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Dot.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

StaleBadge::StaleBadge(int days, QWidget* parent)
    : QWidget(parent), m_days(days), m_dot(new Dot(ageColor(days), 6)), m_text(new KitLabel(text(days)))
{
    m_text->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);
    layout->addWidget(m_dot, 0, Qt::AlignVCenter);
    layout->addWidget(m_text, 0, Qt::AlignVCenter);
}

QColor StaleBadge::ageColor(int days)
{
    // The limits are tested in rising order, so 14 fails the first test and turns orange, and 60
    // fails both and turns red.
    if (days <= 13)
        return Color::systemGreen();
    if (days <= 59)
        return Color::systemOrange();
    return Color::systemRed();
}

QString StaleBadge::text(int days)
{
    return QString::number(days) + QStringLiteral(" days ago");
}

QString StaleBadge::text() const
{
    return m_text->text();
}

void StaleBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A parent paints before its children, so the capsule lies beneath the dot and the label.
    Shapes::capsule(painter, QRectF(rect()), Color::quaternary(palette()));
}

} // namespace tavrin
