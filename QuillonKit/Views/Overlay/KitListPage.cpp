/*
 * Fills a page with one scrolling list and lays a centred text over it when there is nothing to
 * show. showRows brings both up to date, and resizeEvent keeps the text in place, since only the
 * list is in the layout.
 */
#include "QuillonKit/Views/Overlay/KitListPage.h"

#include "QuillonKit/KitRows.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/KitRowDelegate.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace tavrin::quillon {

KitListPage::KitListPage(const QString& name, QWidget* parent)
    : QWidget(parent),
      m_rows(new KitRows(this)),
      m_list(new QListView(this)),
      m_empty(kitLook::label(kitLook::TextStyle::body, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(name);
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new KitRowDelegate(m_list));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(m_list);
    m_empty->setObjectName(name + u"_empty"_qs);
    m_empty->setAlignment(Qt::AlignCenter);
    kitLook::setSecondary(m_empty);
    m_empty->hide();
}

void KitListPage::showRows(std::vector<KitRow> rows, bool loaded, const QString& emptyText)
{
    // Read before the rows are moved away below.
    const bool empty = rows.empty();
    // Equal rows leave the model untouched, so a refresh without changes does not disturb the
    // view.
    if (rows != m_rows->rows())
        m_rows->setRows(std::move(rows));
    m_empty->setText(emptyText);
    m_empty->setVisible(loaded && empty);
    placeEmptyText();
}

void KitListPage::setDelegate(QAbstractItemDelegate* delegate)
{
    QAbstractItemDelegate* plain = m_list->itemDelegate();
    m_list->setItemDelegate(delegate);
    // The view does not own its delegate, so the old one is deleted here, after the replacement is
    // set. The new delegate must therefore be a different object.
    delete plain;
}

void KitListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeEmptyText();
}

void KitListPage::placeEmptyText()
{
    m_empty->setGeometry(rect().adjusted(12, 0, -12, 0));
    // The text shares its area with the list and has to be above it to be seen.
    m_empty->raise();
}

} // namespace tavrin::quillon
