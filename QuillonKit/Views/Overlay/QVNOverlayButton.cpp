/*
 * Paints a round floating button with two count badges and sorts left-button input into tap, drag
 * and long press. A press starts a timer and records the pointer's place; movement can turn it
 * into a drag, the timer into a long press, and a release with neither is a tap. Taps, long
 * presses and drag distances go to the model, which is also read on each paint and so must outlive
 * the button.
 */
#include "QuillonKit/Views/Overlay/QVNOverlayButton.h"

#include "QuillonKit/Overlay/OverlayTexts.h"
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrin::quillon {

namespace {

const QColor overlayRed(216, 50, 50);
const QColor badgeYellow(255, 214, 10);
constexpr int dragStart = 4;
constexpr double longPressSlack = 10;

// The circle is centred in the larger square of the widget; the margin around it leaves room for
// the shadow and the badges.
QRectF circleRect()
{
    const double offset = (QVNOverlayButton::side - QVNOverlayButton::circle) / 2.0;
    return {offset, offset, double(QVNOverlayButton::circle), double(QVNOverlayButton::circle)};
}

void drawLadybug(QPainter& painter, QPointF centre)
{
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-2.5, -9), centre + QPointF(-5.5, -13));
    painter.drawLine(centre + QPointF(2.5, -9), centre + QPointF(5.5, -13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre + QPointF(0, -7.5), 4.5, 3.5);
    painter.drawEllipse(centre + QPointF(0, 2.5), 8.5, 9.5);
    painter.setBrush(overlayRed);
    // The stripe runs from 6.5 above the centre to 12 below it, which is where the body ellipse
    // ends (2.5 + 9.5).
    painter.drawRect(QRectF(centre.x() - 0.8, centre.y() - 6.5, 1.6, 18.5));
    for (const QPointF spot : {QPointF(-4.2, -1.5), QPointF(4.2, -1.5), QPointF(-4.5, 5.5), QPointF(4.5, 5.5)})
        painter.drawEllipse(centre + spot, 1.8, 1.8);
}

void drawCross(QPainter& painter, QPointF centre)
{
    // The cross is the ladybug turned by 45 degrees into an "x".
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-8, -8), centre + QPointF(8, 8));
    painter.drawLine(centre + QPointF(-8, 8), centre + QPointF(8, -8));
}

void drawBadge(QPainter& painter, QRectF box, const QString& text, const QColor& fill, const QColor& ink,
               const QColor& ring, int pointSize)
{
    painter.setPen(QPen(ring, 2));
    painter.setBrush(fill);
    const double radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);
    QFont font = painter.font();
    font.setPixelSize(pointSize);
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

QVNOverlayButton::QVNOverlayButton(QVNFeedbackOverlayModel& model, QWidget* host)
    : QAbstractButton(host), m_model(model), m_longPress(new QTimer(this))
{
    setObjectName(QStringLiteral("qvn_feedback_button"));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    m_longPress->setObjectName(QStringLiteral("qvn_long_press"));
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, &QVNOverlayButton::longPressed);
    // The pointer's own handling below taps; this is the keyboard's and automation's way in.
    connect(this, &QAbstractButton::clicked, &m_model, &QVNFeedbackOverlayModel::tapButton);
    refresh();
}

// The accessible name is a copy of the model's state, so a change between open and closed needs a
// call to this method. The repaint is just scheduled.
void QVNOverlayButton::refresh()
{
    setAccessibleName(overlayTexts::buttonLabel(m_model.layers().expanded()));
    setAccessibleDescription(overlayTexts::buttonHint());
    setToolTip(overlayTexts::buttonHint());
    update();
}

void QVNOverlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = circleRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(body.translated(0, 2).adjusted(-1, -1, 1, 1));
    painter.setBrush(overlayRed);
    painter.setPen(QPen(Qt::white, 3));
    // The outline is 3 wide and drawn centred on its path, so an inset of 1.5 puts its outer edge
    // exactly on the circle.
    painter.drawEllipse(body.adjusted(1.5, 1.5, -1.5, -1.5));
    if (m_model.layers().expanded())
        drawCross(painter, body.center());
    else
        drawLadybug(painter, body.center());

    if (m_model.counts().unreadCount() >= 1) {
        const QString text = overlayTexts::badgeText(m_model.counts().unreadCount());
        // The badge grows with its text but is at least as wide as it is high: one character gives
        // 18 and is raised to 24, three give 34. The box below keeps its right edge at 12 past the
        // circle, so it grows to the left.
        const double width = std::max(24.0, 10.0 + 8.0 * text.size());
        const QRectF box(body.right() + 6 - width + 6, body.top() - 6, width, 24);
        drawBadge(painter, box, text, badgeYellow, Qt::black, Qt::white, 13);
    }
    if (m_model.counts().crashCount() >= 1) {
        const QRectF box(body.right() - 16 + 4, body.top() + 40, 20, 20);
        drawBadge(painter, box, overlayTexts::badgeText(m_model.counts().crashCount()), Qt::white, overlayRed,
                  overlayRed, 10);
    }
}

QRectF QVNOverlayButton::reach() const
{
    return parentWidget() ? QRectF(parentWidget()->rect()) : QRectF();
}

// Measured in global coordinates, so the result does not depend on where the button itself has
// moved. Without a recorded press it is zero.
QPointF QVNOverlayButton::translation(QMouseEvent* event) const
{
    return event->globalPosition() - m_pressGlobal.value_or(event->globalPosition());
}

// The mouse handlers do not call the base class. If they did, a click would also emit clicked()
// and the model would be tapped twice.
void QVNOverlayButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressGlobal = event->globalPosition();
    m_dragging = false;
    m_longPressFired = false;
    m_longPress->start();
}

void QVNOverlayButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressGlobal || m_longPressFired)
        return;
    const QPointF moved = translation(event);
    if (QLineF(QPointF(), moved).length() > longPressSlack)
        m_longPress->stop();
    // A move of (3, 2) is about 3.6 long and still a tap; (3, 3) is about 4.2 and starts a drag.
    // Once started, a drag stays one even if the pointer returns to its start.
    if (!m_dragging && QLineF(QPointF(), moved).length() >= dragStart)
        m_dragging = true;
    if (m_dragging) {
        m_longPress->stop();
        m_model.placement().dragMoved(moved);
        // Written with this-> because the local variable of the same name hides the signal.
        Q_EMIT this->moved();
    }
}

void QVNOverlayButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressGlobal || event->button() != Qt::LeftButton)
        return;
    m_longPress->stop();
    // Taken before the press is reset, since translation() would give zero afterwards.
    const QPointF moved = translation(event);
    m_pressGlobal.reset();
    // The long press has already been reported, so its release must not count as a tap too.
    if (m_longPressFired)
        return;
    if (m_dragging) {
        m_dragging = false;
        m_model.placement().dragEnded(moved, reach());
        Q_EMIT this->moved();
        return;
    }
    m_model.tapButton();
}

void QVNOverlayButton::longPressed()
{
    // Set before the model is called, so that moves and the release from here on are ignored.
    m_longPressFired = true;
    m_model.longPress();
}

} // namespace tavrin::quillon
