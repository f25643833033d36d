/*
 * Wraps a content widget in a button whose size is the content's plus an inset on each side, and
 * fits the content again on each resize. Hover shows by one of two paths: enter and leave events
 * switch a brightness effect, or painting draws a highlight from the current pointer and press
 * state. The focus ring is painted whichever look is set.
 */
#include "Tavrin/DesignKit/HoverButton.h"

#include "Tavrin/DesignKit/BrightnessLift.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QPainter>

namespace tavrin {

HoverButton::HoverButton(QWidget* content, int inset, QWidget* parent)
    : QAbstractButton(parent), m_content(content), m_inset(inset)
{
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt repaints the button on enter and leave only with this set; the highlight needs that, as
    // paintEvent reads the pointer state.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    FocusRing::track(this);
    setAccessibleName(content->accessibleName());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

HoverButton::HoverButton(QWidget* content, Look look, QWidget* parent) : HoverButton(content, 0, parent)
{
    m_look = look;
    if (look == Look::lift) {
        m_lift = new BrightnessLift(liftAmount, this);
        // Off until the pointer enters; hoverShown reads this flag as the hover state.
        m_lift->setEnabled(false);
        setGraphicsEffect(m_lift);
    }
}

bool HoverButton::hoverShown() const
{
    if (m_look == Look::plain)
        return false;
    return m_lift ? m_lift->isEnabled() : underMouse() || isDown();
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    if (m_lift)
        m_lift->setEnabled(true);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    if (m_lift)
        m_lift->setEnabled(false);
    QAbstractButton::leaveEvent(event);
}

QSize HoverButton::sizeHint() const
{
    return m_content->sizeHint() + QSize(2 * m_inset, 2 * m_inset);
}

bool HoverButton::hasHeightForWidth() const
{
    return m_content->hasHeightForWidth();
}

int HoverButton::heightForWidth(int width) const
{
    // With inset 8 and width 100 the content is asked at 84, and 16 is added to its answer.
    return m_content->heightForWidth(width - 2 * m_inset) + 2 * m_inset;
}

void HoverButton::resizeEvent(QResizeEvent*)
{
    m_content->setGeometry(rect().adjusted(m_inset, m_inset, -m_inset, -m_inset));
}

void HoverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_look == Look::highlight && (underMouse() || isDown()))
        Shapes::rounded(painter, QRectF(rect()), 6, Color::primary(palette(), 0.08));
    if (FocusRing::shown(this))
        FocusRing::paint(painter, QRectF(rect()), 6, FocusRing::colour(palette()));
}

} // namespace tavrin
