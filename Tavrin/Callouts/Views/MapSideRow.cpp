/*
 * Lays labels over a button that itself paints only the hover fill and the divider. The labels let
 * the mouse through, so hover and click belong to the whole row.
 */
#include "Tavrin/Callouts/Views/MapSideRow.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tavrin {

MapSideRow::MapSideRow(const QString& title, const QString& detail, double detailPoints, int titleLines,
                       const QString& count, QWidget* parent)
    : QAbstractButton(parent)
{
    // paintEvent() does not draw this text, the label below does; it gives the button its text()
    // and its name for screen readers.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new KitLabel(title, this);
    head->points(13).wrapping().maxLines(titleLines);
    auto* below = new KitLabel(detail, this);
    below->points(detailPoints).tone(KitLabel::Tone::secondary).maxLines(1);
    texts->addWidget(head);
    texts->addWidget(below);
    layout->addLayout(texts, 1);
    if (!count.isEmpty()) {
        auto* number = new KitLabel(count, this);
        number->points(12).tone(KitLabel::Tone::secondary);
        layout->addWidget(number, 0, Qt::AlignTop);
    }
    // Runs after the last label is made, so that the optional count is included.
    for (QWidget* label : findChildren<KitLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize MapSideRow::sizeHint() const
{
    return layout()->sizeHint();
}

void MapSideRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled first, so that the divider stays visible on a hovered row.
    if (underMouse())
        painter.fillRect(rect(), palette().color(QPalette::Midlight));
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel line centred half a pixel above the edge: at height 40 it lies at 39.5 and
    // covers 39 to 40.
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

} // namespace tavrin
