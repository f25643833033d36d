/*
 * Paints a line symbol, picked by its text name, into a given rectangle. Two names go straight on
 * to overlayGlyph::paint, and the others get a pen set up here and are drawn by one helper per
 * shape. The helpers place their points as fractions of the box, so a shape scales with it, and
 * they draw with the pen that paint has set. Some of them change the pen or brush and leave it so,
 * which the save and restore around the dispatch undo.
 */
#include "QuillonKit/Views/Overlay/BriefingGlyph.h"

#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tavrin::quillon::briefingGlyph {

namespace {

// Maps fractions of the box to painter coordinates, with y growing downwards: in a 40 by 40 box at
// (10, 20), the pair 0.5, 0.25 gives (30, 30).
QPointF at(const QRectF& box, qreal x, qreal y)
{
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

QRectF part(const QRectF& box, qreal left, qreal top, qreal right, qreal bottom)
{
    return QRectF(at(box, left, top), at(box, right, bottom));
}

// A scalloped seal with a tick in it; filled, the tick is cut out.
void seal(QPainter& painter, const QRectF& box, bool filled, const QColor& colour)
{
    QPainterPath outline;
    const QPointF centre = box.center();
    const int points = 24;
    // Even steps lie on the outer radius and odd ones on the inner, which makes 12 bumps. The step
    // at i = 24 lands on the starting angle again and so closes the outline.
    for (int i = 0; i <= points; ++i) {
        const qreal angle = 2 * M_PI * i / points;
        const qreal radius = box.width() * (i % 2 == 0 ? 0.46 : 0.40);
        const QPointF p(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        i == 0 ? outline.moveTo(p) : outline.lineTo(p);
    }
    QPainterPath tick;
    tick.moveTo(at(box, 0.32, 0.52));
    tick.lineTo(at(box, 0.45, 0.64));
    tick.lineTo(at(box, 0.68, 0.38));
    if (filled) {
        painter.setBrush(colour);
        painter.drawPath(outline);
        QPen cut = painter.pen();
        // The tick is stroked over the filled seal in a fixed violet, whatever `colour` is.
        cut.setColor(QColor(0x7C, 0x3A, 0xED));
        painter.setPen(cut);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        return;
    }
    painter.drawPath(outline);
    painter.drawPath(tick);
}

void envelope(QPainter& painter, const QRectF& box)
{
    const QRectF body = part(box, 0.1, 0.25, 0.9, 0.78);
    painter.drawRoundedRect(body, box.width() * 0.06, box.width() * 0.06);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    // The flap meets in the middle at 0.55, a little below the centre of the body, which spans
    // 0.25 to 0.78.
    flap.lineTo(at(box, 0.5, 0.55));
    flap.lineTo(body.topRight());
    painter.drawPath(flap);
}

void documents(QPainter& painter, const QRectF& box)
{
    painter.drawRoundedRect(part(box, 0.3, 0.12, 0.82, 0.72), box.width() * 0.06, box.width() * 0.06);
    // Only the left and bottom edges of the rear sheet are drawn, so no line of it crosses the
    // front one.
    QPainterPath back;
    back.moveTo(at(box, 0.18, 0.3));
    back.lineTo(at(box, 0.18, 0.88));
    back.lineTo(at(box, 0.64, 0.88));
    painter.drawPath(back);
}

void dots(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.setBrush(colour);
    for (const qreal x : {0.22, 0.5, 0.78})
        painter.drawEllipse(at(box, x, 0.5), box.width() * 0.06, box.width() * 0.06);
}

void checklist(QPainter& painter, const QRectF& box)
{
    for (const qreal y : {0.28, 0.5, 0.72}) {
        QPainterPath tick;
        tick.moveTo(at(box, 0.1, y));
        // For the row at 0.28 the tick runs from (0.1, 0.28) down to (0.17, 0.35) and up to (0.3,
        // 0.21).
        tick.lineTo(at(box, 0.17, y + 0.07));
        tick.lineTo(at(box, 0.3, y - 0.07));
        painter.drawPath(tick);
        painter.drawLine(at(box, 0.42, y), at(box, 0.9, y));
    }
}

void ladybug(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const QRectF shell = part(box, 0.18, 0.28, 0.82, 0.9);
    painter.drawEllipse(shell);
    painter.drawLine(at(box, 0.5, 0.28), at(box, 0.5, 0.9));
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse,
    // the head above the shell.
    painter.drawArc(part(box, 0.36, 0.12, 0.64, 0.4), 0, 180 * 16);
    // Set only now, so that the shell stays an outline and just the spots are filled.
    painter.setBrush(colour);
    for (const QPointF spot : {QPointF(0.36, 0.52), QPointF(0.64, 0.52), QPointF(0.38, 0.72), QPointF(0.62, 0.72)})
        painter.drawEllipse(at(box, spot.x(), spot.y()), box.width() * 0.04, box.width() * 0.04);
}

void person(QPainter& painter, const QRectF& box)
{
    painter.drawEllipse(part(box, 0.34, 0.1, 0.66, 0.42));
    QPainterPath shoulders;
    shoulders.moveTo(at(box, 0.16, 0.9));
    shoulders.cubicTo(at(box, 0.18, 0.52), at(box, 0.82, 0.52), at(box, 0.84, 0.9));
    painter.drawPath(shoulders);
}

} // namespace

void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& colour)
{
    if (name == u"chevron.right") {
        overlayGlyph::paint(painter, box, OverlayGlyph::chevronRight, colour);
        return;
    }
    if (name == u"arrow.clockwise") {
        overlayGlyph::paint(painter, box, OverlayGlyph::arrowClockwise, colour);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The line is an eleventh of the box but at least 1.2 wide: a box of 22 gives 2, one of 11
    // gives 1.2.
    painter.setPen(QPen(colour, std::max(1.2, box.width() / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (name == u"checkmark.seal" || name == u"checkmark.seal.fill")
        seal(painter, box, name.endsWith(u".fill"), colour);
    else if (name == u"envelope")
        envelope(painter, box);
    else if (name == u"doc.on.doc")
        documents(painter, box);
    else if (name == u"ellipsis")
        dots(painter, box, colour);
    else if (name == u"checklist")
        checklist(painter, box);
    else if (name == u"ladybug")
        ladybug(painter, box, colour);
    else if (name == u"person")
        person(painter, box);
    painter.restore();
}

} // namespace tavrin::quillon::briefingGlyph
