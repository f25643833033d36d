/*
 * Paints a page's tile: an icon circle at the top left, the badge beside it and the title below.
 * The page is fixed at construction and supplies the title, icon and circle colour, while the
 * badge and the selection change later through setters that repaint only on a real change.
 * titleBox() and titleFont() decide together how the title fits, and both the painting and
 * showsWholeTitle() rely on them.
 */
#include "Tavrin/MainWindow/Views/SidebarTile.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FocusRing.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "common/PlatformText.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {
namespace {

// The room between the tile's edge and its circle, badge and title.
constexpr double inset = 8;

} // namespace

SidebarTile::SidebarTile(MainList list, QWidget* parent) : QAbstractButton(parent), m_list(list)
{
    setText(PlatformText::shown(sidebarGroups::sidebarTitle(list)));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);
    FocusRing::track(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarTile::setBadge(std::optional<ShellBadge> badge)
{
    // Two empty badges count as the same. The has_value() comparison must come first: it ensures
    // that m_badge holds a value before its text and alert are read.
    const bool same = badge.has_value() == m_badge.has_value()
        && (!badge || (badge->text == m_badge->text && badge->alert == m_badge->alert));
    if (same)
        return;
    m_badge = std::move(badge);
    // The accessible name carries the badge, such as "Title, 3", and falls back to the bare title
    // when the badge goes away.
    setAccessibleName(m_badge ? text() + QStringLiteral(", ") + m_badge->text : text());
    update();
}

void SidebarTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarTile::sizeHint() const
{
    return {100, 64};
}

void SidebarTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(shape, m_selected ? shellPalette::accent() : Color::quaternaryFill(palette()));
    if (FocusRing::shown(this))
        FocusRing::paint(painter, QRectF(rect()), 10, m_selected ? QColor(Qt::white) : FocusRing::colour(palette()));

    const QRectF circle(inset, 9, 26, 26); // the title box starts 4 below it
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? QColor(255, 255, 255, 64) : shellPalette::pageColour(m_list));
    painter.drawEllipse(circle);
    // Insetting by 6 on each side leaves the icon a 14 by 14 square inside the circle of 26.
    Icons::paint(painter, circle.adjusted(6, 6, -6, -6), mainLists::icon(m_list), Qt::white);

    if (m_badge) {
        painter.setFont(bfont(this, 11, QFont::DemiBold));
        // Selection wins over alert: on the accent fill the badge is white even when it is an
        // alert. Otherwise an alert takes the orange, adapted to the window colour, and a plain
        // badge the secondary tone.
        const QColor colour = m_selected ? QColor(Qt::white)
            : m_badge->alert             ? Color::legible(shellPalette::orange(), palette().color(QPalette::Window))
                                         : Color::secondary(palette());
        painter.setPen(colour);
        painter.drawText(
            QRectF(circle.right() + 4, circle.top(), width() - circle.right() - 4 - inset, circle.height()),
            Qt::AlignVCenter | Qt::AlignRight, m_badge->text);
    }
    const QRectF box = titleBox();
    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(m_selected ? QColor(Qt::white) : Color::primary(palette(), 0.85));
    painter.drawText(box, Qt::AlignTop | Qt::AlignLeft,
                     QFontMetrics(title).elidedText(text(), Qt::ElideRight, int(box.width())));
}

QRectF SidebarTile::titleBox() const
{
    // The top at 39 is the circle's 9 + 26 plus a gap of 4. A tile 64 high leaves the title 21,
    // with 4 free below it.
    return {inset, 39, width() - 2 * inset, height() - 43.0};
}

// A long title in a narrow column steps down a little before it is cut short.
QFont SidebarTile::titleFont() const
{
    QFont title = bfont(this, 13, QFont::DemiBold);
    // Stops at the first size that fits, or after three steps of one pixel. The font must be sized
    // in pixels, since pixelSize() returns -1 for one sized in points.
    for (int step = 0; step < 3 && QFontMetricsF(title).horizontalAdvance(text()) > titleBox().width(); ++step)
        title.setPixelSize(title.pixelSize() - 1);
    return title;
}

bool SidebarTile::showsWholeTitle() const
{
    // Measured with the font already stepped down, so this is false only when even the smallest
    // size tried is too wide.
    return QFontMetricsF(titleFont()).horizontalAdvance(text()) <= titleBox().width();
}

} // namespace tavrin
