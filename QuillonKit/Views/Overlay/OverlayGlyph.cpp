/*
 * Draws the overlay's symbols as vectors, straight into a painter or into an icon. paint sets one
 * pen for the whole symbol and then switches on the glyph, drawing simple shapes in place and
 * handing larger ones to helpers. Coordinates are fractions of the target box, turned into points
 * by at, so one set of numbers serves each size. named turns a symbol's text name into the enum
 * value that paint and icon take. Pen, brush and transform changes stay inside paint's save and
 * restore.
 */
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace tavrin::quillon::overlayGlyph {

namespace {

// Fractions run from the top left corner: 0, 0 is that corner and 1, 1 the bottom right one.
QPointF at(const QRectF& box, qreal x, qreal y)
{
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

// Joins the points, given as fractions of the box, into one open line. A single path lets the
// round joins apply at the corners, which separate lines would not have.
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

QRectF part(const QRectF& box, qreal left, qreal top, qreal right, qreal bottom)
{
    return QRectF(at(box, left, top), at(box, right, bottom));
}

void thumb(QPainter& painter, const QRectF& box, bool up, bool filled, const QColor& colour)
{
    painter.save();
    // The thumb is drawn pointing up; for down the painter is mirrored about the middle of the
    // box. In a box 20 high at the origin, the tip at 2.4 lands at 17.6. The calls read in
    // reverse: a point is first moved to the origin, then flipped, then moved back.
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
    // United into one outline, so that no line shows where the finger overlaps the hand.
    const QPainterPath whole = hand.united(finger);
    // The cuff ends at 0.28 and the hand begins at 0.36, which leaves a gap between them even when
    // both are filled.
    const QRectF cuff(at(box, 0.1, 0.44), at(box, 0.28, 0.9));
    painter.setBrush(filled ? QBrush(colour) : Qt::NoBrush);
    painter.drawPath(whole);
    painter.drawRect(cuff);
    painter.restore();
}

// A scalloped seal with a tick in it; filled, the tick is cut out.
void seal(QPainter& painter, const QRectF& box, bool filled, const QColor& colour)
{
    QPainterPath outline;
    const QPointF centre = box.center();
    const int points = 24;
    // The loop runs to 24 inclusive: 24 corners, alternating between two radii, and a last point
    // on top of the first to close the shape.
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
        // A filled seal has the same colour for line and area, so the tick needs another one to be
        // visible; it is fixed here and does not follow `colour`.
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
    // Starting and ending on the body's upper corners lets the flap share the envelope's top edge.
    flap.lineTo(at(box, 0.5, 0.55));
    flap.lineTo(body.topRight());
    painter.drawPath(flap);
}

void documents(QPainter& painter, const QRectF& box)
{
    painter.drawRoundedRect(part(box, 0.3, 0.12, 0.82, 0.72), box.width() * 0.06, box.width() * 0.06);
    QPainterPath back;
    // An open corner from the upper left down and along the bottom, offset from the front sheet,
    // suggests the one behind it.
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
        tick.lineTo(at(box, 0.17, y + 0.07));
        // The tick rises as far above the row's middle as it dips below it, 0.07 each way, so it
        // stays level with the line beside it.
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
    // From 0 degrees, at the right, half a turn counterclockwise over the top; the unit is a
    // sixteenth of a degree.
    painter.drawArc(part(box, 0.36, 0.12, 0.64, 0.4), 0, 180 * 16);
    // Coming after the shell and the head, this brush affects the spots alone.
    painter.setBrush(colour);
    for (const QPointF spot : {QPointF(0.36, 0.52), QPointF(0.64, 0.52), QPointF(0.38, 0.72), QPointF(0.62, 0.72)})
        painter.drawEllipse(at(box, spot.x(), spot.y()), box.width() * 0.04, box.width() * 0.04);
}

void person(QPainter& painter, const QRectF& box)
{
    painter.drawEllipse(part(box, 0.34, 0.1, 0.66, 0.42));
    QPainterPath shoulders;
    shoulders.moveTo(at(box, 0.16, 0.9));
    // Both control points are at 0.52, which lifts the middle of the curve to about 0.615, clear
    // of the head that ends at 0.42.
    shoulders.cubicTo(at(box, 0.18, 0.52), at(box, 0.82, 0.52), at(box, 0.84, 0.9));
    painter.drawPath(shoulders);
}

// The briefing's row symbols stand larger than the cards' and take a finer line.
bool finerLine(OverlayGlyph glyph)
{
    switch (glyph) {
    case OverlayGlyph::checkmarkSeal:
    case OverlayGlyph::checkmarkSealFill:
    case OverlayGlyph::envelope:
    case OverlayGlyph::docOnDoc:
    case OverlayGlyph::ellipsis:
    case OverlayGlyph::checklist:
    case OverlayGlyph::ladybug:
    case OverlayGlyph::person:
        return true;
    // A glyph that is not listed above gets the thicker line, a newly added one too.
    default:
        return false;
    }
}

struct Name {
    const char16_t* text;
    OverlayGlyph glyph;
};

// The names that named accepts. A glyph missing from this table can still be painted by its enum
// value but cannot be found by name.
constexpr Name names[] = {
    {u"chevron.down", OverlayGlyph::chevronDown},
    {u"chevron.up", OverlayGlyph::chevronUp},
    {u"chevron.left", OverlayGlyph::chevronLeft},
    {u"chevron.right", OverlayGlyph::chevronRight},
    {u"xmark", OverlayGlyph::xmark},
    {u"checkmark", OverlayGlyph::checkmark},
    {u"circle", OverlayGlyph::circle},
    {u"checkmark.circle.fill", OverlayGlyph::checkmarkCircleFill},
    {u"xmark.circle.fill", OverlayGlyph::xmarkCircleFill},
    {u"circle.lefthalf.filled", OverlayGlyph::circleLeftHalfFilled},
    {u"square.and.pencil", OverlayGlyph::squareAndPencil},
    {u"text.bubble.fill", OverlayGlyph::textBubbleFill},
    {u"hand.thumbsup", OverlayGlyph::thumbsUp},
    {u"hand.thumbsup.fill", OverlayGlyph::thumbsUpFill},
    {u"hand.thumbsdown", OverlayGlyph::thumbsDown},
    {u"hand.thumbsdown.fill", OverlayGlyph::thumbsDownFill},
    {u"arrow.clockwise", OverlayGlyph::arrowClockwise},
    {u"checkmark.seal", OverlayGlyph::checkmarkSeal},
    {u"checkmark.seal.fill", OverlayGlyph::checkmarkSealFill},
    {u"envelope", OverlayGlyph::envelope},
    {u"doc.on.doc", OverlayGlyph::docOnDoc},
    {u"ellipsis", OverlayGlyph::ellipsis},
    {u"checklist", OverlayGlyph::checklist},
    {u"ladybug", OverlayGlyph::ladybug},
    {u"person", OverlayGlyph::person},
};

} // namespace

void paint(QPainter& painter, const QRectF& box, OverlayGlyph glyph, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The width follows the box and never falls below 1.2: a box of 18 gives 2 for most glyphs and
    // about 1.64 for the finer ones.
    QPen pen(colour, std::max(1.2, box.width() / (finerLine(glyph) ? 11 : 9)), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke reaches half its width beyond its path, so circles are inset by 8 percent. In a box
    // of 18 that is 1.44, enough for the pen's half width of 1.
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
        // Two separate calls, because a single polyline would join the end of one stroke to the
        // start of the other.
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
        // The painter holds its own copy of the pen, so the new colour counts only once it is set
        // again.
        pen.setColor(Qt::white);
        painter.setPen(pen);
        // The white mark gets its own smaller box, 70 percent of the ring's width, to keep it
        // clear of the disc's edge.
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
        // Starts at the top and turns 180 degrees counterclockwise, through the left side to the
        // bottom; closing the path then bounds the left half.
        half.arcTo(ring, 90, 180);
        half.closeSubpath();
        // The brush is set after the full ring is drawn, which keeps the right half empty.
        painter.setBrush(colour);
        painter.drawPath(half);
        break;
    }
    case OverlayGlyph::squareAndPencil:
        // The square is left open at its upper right corner, where the pencil stroke below passes
        // through.
        polyline(painter, box, {{0.5, 0.18}, {0.18, 0.18}, {0.18, 0.82}, {0.82, 0.82}, {0.82, 0.5}});
        polyline(painter, box, {{0.45, 0.58}, {0.82, 0.2}});
        break;
    case OverlayGlyph::textBubbleFill: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(at(box, 0.12, 0.15), at(box, 0.88, 0.7)), box.width() * 0.12, box.width() * 0.12);
        QPainterPath tail;
        tail.moveTo(at(box, 0.28, 0.65));
        // The tail starts at 0.65, inside the bubble that reaches down to 0.7, so the union has no
        // seam.
        tail.lineTo(at(box, 0.24, 0.88));
        tail.lineTo(at(box, 0.48, 0.68));
        tail.closeSubpath();
        painter.setBrush(colour);
        painter.drawPath(bubble.united(tail));
        pen.setColor(Qt::white);
        // The lines of text are a little thinner than the bubble's outline, and the second one is
        // shorter, like the end of a paragraph.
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
        // The negative span runs clockwise: from 100 degrees through 300 to 160, leaving a gap of
        // 60 degrees at the upper left.
        painter.drawArc(ring, 100 * 16, -300 * 16);
        polyline(painter, box, {{0.42, 0.02}, {0.56, 0.1}, {0.44, 0.24}});
        break;
    }
    case OverlayGlyph::checkmarkSeal:
    case OverlayGlyph::checkmarkSealFill:
        seal(painter, box, glyph == OverlayGlyph::checkmarkSealFill, colour);
        break;
    case OverlayGlyph::envelope:
        envelope(painter, box);
        break;
    case OverlayGlyph::docOnDoc:
        documents(painter, box);
        break;
    case OverlayGlyph::ellipsis:
        dots(painter, box, colour);
        break;
    case OverlayGlyph::checklist:
        checklist(painter, box);
        break;
    case OverlayGlyph::ladybug:
        ladybug(painter, box, colour);
        break;
    case OverlayGlyph::person:
        person(painter, box);
        break;
    }
    painter.restore();
}

std::optional<OverlayGlyph> named(const QString& name)
{
    // Names must match exactly, case included; a name that is not in the table gives nullopt, so
    // the caller has to handle that.
    for (const Name& known : names)
        if (name == QStringView(known.text))
            return known.glyph;
    return std::nullopt;
}

QIcon icon(OverlayGlyph glyph, const QColor& colour, int size)
{
    QIcon made;
    // Two pixmaps are made, for normal and for doubled screens: a size of 16 gives 16 and 32
    // pixels.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        // Set before the painter is opened, so that both passes draw in the same coordinates, 0 to
        // size, and the second simply has twice the pixels.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, QRectF(0, 0, size, size), glyph, colour);
        // Painting has to be finished before the pixmap is handed to the icon.
        painter.end();
        made.addPixmap(pixmap);
    }
    return made;
}

} // namespace tavrin::quillon::overlayGlyph
