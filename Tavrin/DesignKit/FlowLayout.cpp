/*
 * Connects Qt's layout protocol to FlowArrangement, which decides every position. The size queries
 * and setGeometry feed it the same item sizes and spacing, so the height reported for a width
 * matches the lines then placed. Margins are taken off before arranging and added back to the
 * results. The layout owns its items until takeAt hands them out.
 */
#include "Tavrin/DesignKit/FlowLayout.h"

#include "Tavrin/DesignKit/FlowArrangement.h"

#include <QWidget>

namespace tavrin {

FlowLayout::FlowLayout(double spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves deleting the items to its subclasses. takeAt(0) shortens the list each time and
// returns null once it is empty, which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // value() yields null for an index out of range, which is how Qt's own walks over a layout
    // find its end.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

std::vector<QSizeF> FlowLayout::itemSizes() const
{
    std::vector<QSizeF> sizes;
    sizes.reserve(std::size_t(m_items.size()));
    // A hidden item counts as 0 by 0 but keeps its entry, so that positions in this list stay
    // indexes into m_items.
    for (const QLayoutItem* item : m_items)
        sizes.emplace_back(item->isEmpty() ? QSizeF(0, 0) : QSizeF(item->sizeHint()));
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const double inner = width - margins.left() - margins.right();
    const QSizeF fits = FlowArrangement::sizeThatFits(inner, itemSizes(), m_spacing);
    return qCeil(fits.height()) + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const
{
    // Ideally every child on one line.
    const QMargins margins = contentsMargins();
    const std::vector<QSizeF> sizes = itemSizes();
    double width = 0;
    for (const QSizeF& size : sizes)
        width += size.width();
    // One gap fewer than children: three of width 20 with spacing 6 need 60 + 12 = 72. The max
    // keeps an empty layout from subtracting a gap.
    width += m_spacing * std::max<double>(0, double(sizes.size()) - 1);
    const QSizeF fits = FlowArrangement::sizeThatFits(std::nullopt, sizes, m_spacing);
    return QSize(qCeil(width), qCeil(fits.height())).grownBy(margins);
}

QSize FlowLayout::minimumSize() const
{
    // The widest child, alone on its line.
    QSize widest;
    for (const QLayoutItem* item : m_items)
        widest = widest.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    return widest.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    // The base class records the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<FlowArrangement::Row> rows = FlowArrangement::arrange(inner.width(), itemSizes(), m_spacing);
    for (const FlowArrangement::Row& row : rows) {
        QLayoutItem* item = m_items.at(row.index);
        const QPoint topLeft(inner.x() + qRound(row.minX), inner.y() + qRound(row.minY));
        item->setGeometry(QRect(topLeft, item->sizeHint()));
    }
}

} // namespace tavrin
