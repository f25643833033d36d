/*
 * Places a label and an optional tag by hand, without a layout. titleWidth is the shared rule:
 * heightForWidth uses it to tell the parent how tall the text gets, and place uses it to set the
 * geometry, so the reserved height matches the wrapped text.
 */
#include "Tavrin/Projects/Views/TaggedTitle.h"

#include "Tavrin/DesignKit/KitLabel.h"

#include <QEvent>

namespace tavrin {

TaggedTitle::TaggedTitle(KitLabel* title, QWidget* tag, QWidget* parent) : QWidget(parent), m_title(title), m_tag(tag)
{
    m_title->setParent(this);
    if (m_tag)
        m_tag->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TaggedTitle::titleWidth(int width) const
{
    const int tag = m_tag ? m_tag->sizeHint().width() + spacing : 0;
    const QMargins margins = m_title->contentsMargins();
    // With a 100 px text, no margins and a 20 px tag, oneLine is 101 and the tag takes 26: a width
    // of 200 gives the title 101, a width of 110 gives it 84.
    const int oneLine = m_title->fontMetrics().horizontalAdvance(m_title->text()) + margins.left() + margins.right()
        + 1;
    return std::max(1, std::min(oneLine, width - tag));
}

bool TaggedTitle::hasHeightForWidth() const
{
    return true;
}

int TaggedTitle::heightForWidth(int width) const
{
    const int title = m_title->heightForWidth(titleWidth(width));
    return std::max(title, m_tag ? m_tag->sizeHint().height() : 0);
}

QSize TaggedTitle::sizeHint() const
{
    const int tag = m_tag ? m_tag->sizeHint().width() + spacing : 0;
    const int width = m_title->fontMetrics().horizontalAdvance(m_title->text()) + tag + 1;
    return QSize(width, heightForWidth(width));
}

QSize TaggedTitle::minimumSizeHint() const
{
    const int tag = m_tag ? m_tag->sizeHint().width() + spacing : 0;
    return QSize(m_title->minimumSizeHint().width() + tag, 0);
}

bool TaggedTitle::event(QEvent* event)
{
    // A child's new font or text changes what this needs.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent may leave the size as it is, and then no resize event follows, so the
        // children are placed here as well.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void TaggedTitle::resizeEvent(QResizeEvent*)
{
    place();
}

void TaggedTitle::place()
{
    const int title = titleWidth(width());
    const int titleHeight = m_title->heightForWidth(title);
    m_title->setGeometry(0, 0, title, titleHeight);
    if (!m_tag)
        return;
    // Centred on the title's first line.
    const QSize tag = m_tag->sizeHint();
    const int firstLine = std::min(titleHeight, m_title->fontMetrics().height());
    // A 20 px line and a 14 px tag give y = 3; a 26 px tag would give -3 and is held at 0.
    m_tag->setGeometry(title + spacing, std::max(0, (firstLine - tag.height()) / 2), tag.width(), tag.height());
}

} // namespace tavrin
