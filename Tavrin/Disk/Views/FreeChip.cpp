/*
 * Turns one removal state into a capsule with a tinted label and a tooltip. All of it is settled
 * in the constructor, so a state that changes needs a new chip.
 */
#include "Tavrin/Disk/Views/FreeChip.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DevSpace/FreeWork.h"
#include "Tavrin/Disk/DiskText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {
namespace {

QColor tintOf(const FreeState& state, const QPalette& palette)
{
    switch (state.kind) {
    case FreeState::Kind::done:
        return Color::systemGreen();
    case FreeState::Kind::trashed:
        return Color::systemOrange();
    case FreeState::Kind::running:
        return palette.color(QPalette::Highlight);
    // These three share the muted colour after the switch. With no default branch, a compiler can
    // warn about a kind that was added but not handled.
    case FreeState::Kind::skipped:
    case FreeState::Kind::waiting:
    case FreeState::Kind::cancelled:
        break;
    }
    return Color::secondary(palette);
}

} // namespace

FreeChip::FreeChip(const FreeState& state, QWidget* parent)
    : QWidget(parent), m_label(new KitLabel(diskText::freeChipLabel(state)))
{
    setObjectName(QStringLiteral("freeChip"));
    setToolTip(diskText::freeChipTip(state));
    m_label->points(11).color(tintOf(state, palette()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 1, 7, 1);
    // The layout makes the chip the label's parent and so its owner.
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString FreeChip::text() const
{
    return m_label->text();
}

void FreeChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the smoothed edge inside the widget. At a height of 20 the area
    // is 19 high, and a radius of 9.5 rounds the ends to half circles.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, Color::primary(palette(), 0.07));
}

} // namespace tavrin
