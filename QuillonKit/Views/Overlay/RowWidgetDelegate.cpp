/*
 * Gives list rows that hold index widgets their height and a thin line below: the view asks
 * sizeHint for the size and calls paint for the divider.
 */
#include "QuillonKit/Views/Overlay/RowWidgetDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tavrin::quillon {

RowWidgetDelegate::RowWidgetDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view)
{
}

void RowWidgetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    QColor divider = option.palette.color(QPalette::Text);
    divider.setAlphaF(0.12);
    painter->save();
    painter->setPen(divider);
    painter->drawLine(option.rect.left() + 12, option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize RowWidgetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* row = m_view->indexWidget(index);
    // A view not laid out yet can have a viewport without width; 360 then stands in, so that
    // heightForWidth is not asked about zero.
    const int width = m_view->viewport()->width() > 0 ? m_view->viewport()->width() : 360;
    if (!row)
        return QStyledItemDelegate::sizeHint(option, index);
    // The layout's height for the list's width; its size hint is at its own narrower width.
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    // One pixel is added for the divider: a widget 80 high makes a row of 81.
    return {width, height + 1};
}

} // namespace tavrin::quillon
