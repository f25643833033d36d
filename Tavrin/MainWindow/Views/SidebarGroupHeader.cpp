/*
 * Draws one foldable group header and keeps the open state and summary that the last show() gave
 * it. Clicks do not change that state here, so the chevron turns only once the owner calls show()
 * again. That call also sets the accessible name and asks for a repaint, and paintEvent() draws
 * from the stored values.
 */
#include "Tavrin/MainWindow/Views/SidebarGroupHeader.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QPainter>

namespace tavrin {

SidebarGroupHeader::SidebarGroupHeader(const QString& title, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    FocusRing::track(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The sidebar shows its groups again on every change of a badge: a header that stays the same
// is not painted again.
void SidebarGroupHeader::show(bool open, const QString& summary)
{
    QString shown = open ? QString() : summary;
    const QString name = text() + (open ? QStringLiteral(", expanded") : QStringLiteral(", collapsed"));
    // The name is compared too because a new header is already closed with an empty summary: a
    // first show(false, "") would otherwise return here and leave the accessible name unset.
    if (open == m_open && shown == m_summary && name == accessibleName())
        return;
    m_open = open;
    m_summary = std::move(shown);
    setAccessibleName(name);
    update();
}

QSize SidebarGroupHeader::sizeHint() const
{
    return {200, QFontMetrics(bfont(this, 11, QFont::DemiBold)).height() + 8};
}

void SidebarGroupHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (FocusRing::shown(this))
        FocusRing::paint(painter, QRectF(rect()), 5, FocusRing::colour(palette()));
    const QRectF chevron(6, (height() - 10) / 2.0, 10, 10);
    painter.save();
    // The origin moves to the chevron's centre so that the quarter turn spins it in place, from
    // pointing right to pointing down.
    painter.translate(chevron.center());
    if (m_open)
        painter.rotate(90);
    Icons::paint(painter, QRectF(-5, -5, 10, 10), QStringLiteral("chevron.right"), Color::tertiary(palette()));
    painter.restore();

    // The summary is laid out first, from the right, and the title gets what remains. At width 200
    // with a summary 40 wide, right goes from 194 to 149, and the title runs from 21 to 149.
    double right = width() - 6;
    if (!m_summary.isEmpty()) {
        painter.setFont(bfont(this, 11));
        painter.setPen(Color::tertiary(palette()));
        const QString shown = painter.fontMetrics().elidedText(m_summary, Qt::ElideRight, int(width() * 0.6));
        const double summaryWidth = painter.fontMetrics().horizontalAdvance(shown);
        painter.drawText(QRectF(right - summaryWidth, 0, summaryWidth, height()), Qt::AlignVCenter, shown);
        right -= summaryWidth + 5;
    }
    painter.setFont(bfont(this, 11, QFont::DemiBold));
    painter.setPen(Color::secondary(palette()));
    painter.drawText(QRectF(chevron.right() + 5, 0, right - chevron.right() - 5, height()), Qt::AlignVCenter, text());
}

} // namespace tavrin
