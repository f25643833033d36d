/*
 * Paints a clickable row whose icon, title and trailing text share one line. The setters store
 * what to show and ask for a repaint, and titleBox() works out the room left for the title. Both
 * paintEvent() and showsWholeTitle() measure against that box, so the answer about a cut title
 * agrees with what is drawn. A leading glyph is a child widget that paints itself, and
 * resizeEvent() places it.
 */
#include "Tavrin/MainWindow/Views/SidebarRow.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

SidebarRow::SidebarRow(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(28);
    FocusRing::track(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarRow::setSymbol(const QString& symbol, const QColor& colour)
{
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SidebarRow::setTrailing(const QString& trailing)
{
    if (trailing == m_trailing)
        return;
    m_trailing = trailing;
    update();
}

void SidebarRow::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SidebarRow::setLeading(QWidget* glyph)
{
    m_leading = glyph;
    glyph->setParent(this);
    // Mouse events pass through the glyph to the row, so a click on the icon still counts as a
    // click on the button.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    update();
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (m_leading) {
        const QSize side = m_leading->sizeHint();
        // Centres the glyph in the same 18 wide column the symbol uses. A 14 by 14 glyph in a row
        // 28 high lands at x 10, y 7.
        m_leading->setGeometry(8 + (18 - side.width()) / 2, (height() - side.height()) / 2, side.width(),
                               side.height());
    }
}

QSize SidebarRow::sizeHint() const
{
    // The row grows with the font but never goes below 28: a text height of 16 gives 28, one of 20
    // gives 30.
    return {200, qMax(28, QFontMetrics(bfont(this, 13)).height() + 10)};
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (m_selected) {
        QPainterPath shape;
        shape.addRoundedRect(box, 6, 6);
        painter.fillPath(shape, shellPalette::accent());
    }
    if (FocusRing::shown(this))
        FocusRing::paint(painter, box, 6, m_selected ? QColor(Qt::white) : FocusRing::colour(palette()));
    const QColor text = m_selected ? QColor(Qt::white) : Color::primary(palette(), 0.85);
    const QRectF icon(8, (box.height() - 16) / 2, 18, 16); // the title starts 9 after it
    // With a glyph set, the symbol is left out, as both would cover the same spot.
    if (!m_leading)
        Icons::paint(painter, icon, m_symbol, m_selected ? QColor(Qt::white) : m_colour);

    if (!m_trailing.isEmpty()) {
        painter.setFont(bfont(this, 11));
        painter.setPen(m_selected ? QColor(Qt::white) : Color::secondary(palette()));
        painter.drawText(QRectF(0, 0, box.width() - 8, box.height()), Qt::AlignVCenter | Qt::AlignRight, m_trailing);
    }
    painter.setFont(bfont(this, 13));
    painter.setPen(text);
    const QRectF title = titleBox();
    painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(this->text(), Qt::ElideRight, int(title.width())));
}

// Between the icon and the trailing text.
QRectF SidebarRow::titleBox() const
{
    // The title starts at 35, which is 8 of margin, 18 of icon and a gap of 9. At width 200 with a
    // trailing text 20 wide, right is 192 - 24 = 168, which leaves the title 133.
    double right = width() - 8;
    if (!m_trailing.isEmpty())
        right -= QFontMetricsF(bfont(this, 11)).horizontalAdvance(m_trailing) + 4;
    return {35, 0, right - 35, double(height())};
}

bool SidebarRow::showsWholeTitle() const
{
    return QFontMetricsF(bfont(this, 13)).horizontalAdvance(text()) <= titleBox().width();
}

} // namespace tavrin
