/*
 * Draws a title and subtitle in the palette's normal or highlight colours and reports a left press
 * through chosen(). The selection is fixed at construction, so a changed selection takes a new
 * row.
 */
#include "Tavrin/Analyses/Views/ListRow.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tavrin {

ListRow::ListRow(const QString& title, const QString& subtitle, bool selected, QWidget* parent)
    : QFrame(parent), m_title(new QLabel(title, this)), m_subtitle(new QLabel(subtitle, this)), m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    // The highlight role set below is painted only if the widget fills its own background.
    setAutoFillBackground(selected);
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    if (selected) {
        setBackgroundRole(QPalette::Highlight);
        m_title->setForegroundRole(QPalette::HighlightedText);
        m_subtitle->setForegroundRole(QPalette::HighlightedText);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    // A hidden label takes no room in the layout, so a row without a subtitle is lower.
    m_subtitle->setVisible(!subtitle.isEmpty());
    m_fonts.add(m_title, 13, QFont::DemiBold);
    m_fonts.add(m_subtitle, 12);
    m_fonts.apply(this);
}

QString ListRow::title() const
{
    return m_title->text();
}

QString ListRow::subtitle() const
{
    return m_subtitle->text();
}

void ListRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT chosen();
    QFrame::mousePressEvent(event);
}

// Sets the fonts again when the scale event arrives, then passes it on to the base class like any
// other.
bool ListRow::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent())
        m_fonts.apply(this);
    return QFrame::event(event);
}

} // namespace tavrin
