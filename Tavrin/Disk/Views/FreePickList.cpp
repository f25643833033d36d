/*
 * Reports a click only when press and release of the left button meet the same line away from its
 * buttons; Space takes the same last step through `tap`.
 */
#include "Tavrin/Disk/Views/FreePickList.h"

#include "Tavrin/DesignKit/RowDelegate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tavrin {

FreePickList::FreePickList(QWidget* parent) : RowListView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
}

FreePickList::~FreePickList() = default;

QModelIndex FreePickList::lineAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || RowDelegate::layoutOf(index, visualRect(index), this).buttonAt(point))
        return {};
    return index;
}

void FreePickList::mousePressEvent(QMouseEvent* event)
{
    // A press on a button or with another mouse button stores an invalid index, so the release
    // can't count as a tap.
    m_pressed = event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : QModelIndex();
    RowListView::mousePressEvent(event);
}

void FreePickList::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex line = event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : QModelIndex();
    const bool tapped = line.isValid() && line == m_pressed;
    m_pressed = QPersistentModelIndex();
    // The base class finishes first, because a listener may rebuild the rows in answer to the tap.
    RowListView::mouseReleaseEvent(event);
    if (tapped)
        tap(line);
}

void FreePickList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        tap(currentIndex());
        event->accept();
        return;
    }
    RowListView::keyPressEvent(event);
}

void FreePickList::tap(const QModelIndex& index)
{
    // Lines without a route, such as those that can't be ticked now, stay silent.
    const QString route = index.data(RowListModel::RouteRole).toString();
    if (!route.isEmpty())
        Q_EMIT lineTapped(route);
}

} // namespace tavrin
