/*
 * Holds one page at the leading edge and gives up side padding as the column narrows: each resize
 * asks sideAt for the padding and sets it on the row.
 */
#include "Tavrin/MainWindow/Views/PageFrame.h"

#include <QHBoxLayout>

#include <algorithm>

namespace tavrin {

PageFrame::PageFrame(QWidget* page, QWidget* parent) : QWidget(parent), m_page(page), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(sidePadding, topPadding, sidePadding, bottomPadding);
    page->setMaximumWidth(widestPage);
    m_row->addWidget(page, 1, Qt::AlignTop);
    m_row->addStretch(0);
}

// Half of what the page leaves over, held between 16 and 56: for a page needing 600, a width of
// 680 gives 40, and 620 gives 16 instead of 10.
int PageFrame::sideAt(int width, int pageMinimum)
{
    return std::clamp((width - pageMinimum) / 2, narrowestSide, int(sidePadding));
}

// The scroll area scrolls sideways only below this: the page's minimum with the narrowest padding.
QSize PageFrame::minimumSizeHint() const
{
    const QSize page = m_page->minimumSizeHint().expandedTo(m_page->minimumSize());
    return {page.width() + 2 * narrowestSide, page.height() + topPadding + bottomPadding};
}

void PageFrame::resizeEvent(QResizeEvent* event)
{
    const int pageMinimum = std::max(m_page->minimumSizeHint().width(), m_page->minimumWidth());
    const int side = sideAt(width(), pageMinimum);
    if (m_row->contentsMargins().left() != side)
        m_row->setContentsMargins(side, topPadding, side, bottomPadding);
    QWidget::resizeEvent(event);
}

} // namespace tavrin
