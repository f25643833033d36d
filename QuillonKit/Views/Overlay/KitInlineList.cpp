/*
 * Sets up a list view that owns its row model and delegate and leaves scrolling to the page around
 * it.
 */
#include "QuillonKit/Views/Overlay/KitInlineList.h"

#include "QuillonKit/KitRows.h"
#include "QuillonKit/Views/Overlay/KitRowDelegate.h"

namespace tavrin::quillon {

KitInlineList::KitInlineList(const QString& name, std::vector<KitRow> rows, QWidget* parent)
    : QListView(parent), m_rows(new KitRows(this))
{
    setObjectName(name);
    m_rows->setRows(std::move(rows));
    setModel(m_rows);
    setItemDelegate(new KitRowDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // The page scrolls, not the list.
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The fixed vertical policy holds the list to its size hint, which AdjustToContents takes from
    // the contents; without it a layout could stretch or squeeze the list.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace tavrin::quillon
