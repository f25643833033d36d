#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tavrin::quillon::overlayGlyph {

namespace {

QPointF at(const QRectF& box, qreal x, qreal y)
{
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

void polyline(QPainter& painter, const QRectF& box, std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& p : points) {
        const QPointF placed = at(box, p.x(), p.y());
        if (first)
            path.moveTo(placed);
        else
            path.lineTo(placed);
        first = false;
    }
    painter.drawPath(path);
}

void thumb(QPainter& painter, const QRectF& box, bool up, bool filled, const QColor& colour)
{
    painter.save();
    if (!up) {
        painter.translate(box.center());
        painter.scale(1, -1);
        painter.translate(-box.center());
    }
    QPainterPath hand;
    hand.addRoundedRect(QRectF(at(box, 0.36, 0.42), at(box, 0.9, 0.9)), box.width() * 0.08, box.width() * 0.08);
    QPainterPath finger;
    finger.moveTo(at(box, 0.4, 0.46));
    finger.lineTo(at(box, 0.52, 0.12));
    finger.quadTo(at(box, 0.66, 0.12), at(box, 0.64, 0.3));
    finger.lineTo(at(box, 0.6, 0.46));
    finger.closeSubpath();
    const QPainterPath whole = hand.united(finger);
    const QRectF cuff(at(box, 0.1, 0.44), at(box, 0.28, 0.9));
    painter.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
    painter.drawPath(whole);
    painter.drawRect(cuff);
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const QRectF& box, OverlayGlyph glyph, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, std::max(1.2, box.width() / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(box.width() * 0.08, box.height() * 0.08, -box.width() * 0.08,
                                     -box.height() * 0.08);
    switch (glyph) {
    case OverlayGlyph::chevronDown:
        polyline(painter, box, {{0.2, 0.35}, {0.5, 0.65}, {0.8, 0.35}});
        break;
    case OverlayGlyph::chevronUp:
        polyline(painter, box, {{0.2, 0.65}, {0.5, 0.35}, {0.8, 0.65}});
        break;
    case OverlayGlyph::chevronLeft:
        polyline(painter, box, {{0.65, 0.2}, {0.35, 0.5}, {0.65, 0.8}});
        break;
    case OverlayGlyph::chevronRight:
        polyline(painter, box, {{0.35, 0.2}, {0.65, 0.5}, {0.35, 0.8}});
        break;
    case OverlayGlyph::xmark:
        polyline(painter, box, {{0.25, 0.25}, {0.75, 0.75}});
        polyline(painter, box, {{0.75, 0.25}, {0.25, 0.75}});
        break;
    case OverlayGlyph::checkmark:
        polyline(painter, box, {{0.2, 0.52}, {0.42, 0.74}, {0.8, 0.28}});
        break;
    case OverlayGlyph::circle:
        painter.drawEllipse(ring);
        break;
    case OverlayGlyph::checkmarkCircleFill:
    case OverlayGlyph::xmarkCircleFill: {
        painter.setBrush(colour);
        painter.drawEllipse(ring);
        pen.setColor(Qt::white);
        painter.setPen(pen);
        const QRectF inner = ring.adjusted(ring.width() * 0.15, ring.height() * 0.15, -ring.width() * 0.15,
                                           -ring.height() * 0.15);
        if (glyph == OverlayGlyph::checkmarkCircleFill) {
            polyline(painter, inner, {{0.2, 0.52}, {0.42, 0.74}, {0.8, 0.28}});
        } else {
            polyline(painter, inner, {{0.28, 0.28}, {0.72, 0.72}});
            polyline(painter, inner, {{0.72, 0.28}, {0.28, 0.72}});
        }
        break;
    }
    case OverlayGlyph::circleLeftHalfFilled: {
        painter.drawEllipse(ring);
        QPainterPath half;
        half.moveTo(ring.center());
        half.arcTo(ring, 90, 180);
        half.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(half);
        break;
    }
    case OverlayGlyph::squareAndPencil:
        polyline(painter, box, {{0.5, 0.18}, {0.18, 0.18}, {0.18, 0.82}, {0.82, 0.82}, {0.82, 0.5}});
        polyline(painter, box, {{0.45, 0.58}, {0.82, 0.2}});
        break;
    case OverlayGlyph::textBubbleFill: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(at(box, 0.12, 0.15), at(box, 0.88, 0.7)), box.width() * 0.12, box.width() * 0.12);
        QPainterPath tail;
        tail.moveTo(at(box, 0.28, 0.65));
        tail.lineTo(at(box, 0.24, 0.88));
        tail.lineTo(at(box, 0.48, 0.68));
        tail.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(bubble.united(tail));
        pen.setColor(Qt::white);
        pen.setWidthF(pen.widthF() * 0.8);
        painter.setPen(pen);
        polyline(painter, box, {{0.28, 0.35}, {0.72, 0.35}});
        polyline(painter, box, {{0.28, 0.5}, {0.6, 0.5}});
        break;
    }
    case OverlayGlyph::thumbsUp:
    case OverlayGlyph::thumbsUpFill:
        thumb(painter, box, true, glyph == OverlayGlyph::thumbsUpFill, colour);
        break;
    case OverlayGlyph::thumbsDown:
    case OverlayGlyph::thumbsDownFill:
        thumb(painter, box, false, glyph == OverlayGlyph::thumbsDownFill, colour);
        break;
    case OverlayGlyph::arrowClockwise: {
        painter.drawArc(ring, 100 * 16, -300 * 16);
        polyline(painter, box, {{0.42, 0.02}, {0.56, 0.1}, {0.44, 0.24}});
        break;
    }
    }
    painter.restore();
}

QIcon icon(OverlayGlyph glyph, const QColor& colour, int size)
{
    QIcon made;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, size, size), glyph, colour);
        painter.end();
        made.addPixmap(pixmap);
    }
    return made;
}

} // namespace tavrin::quillon::overlayGlyph
