/*
 * Keeps the whole text and cuts it anew for the current width whenever it is painted, so a resize
 * needs no extra handling. Measuring, cutting and drawing take the same font from bfont; with
 * different ones the cut would not match the drawn width.
 */
#include "Tavrin/DesignKit/MiddleCutLabel.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QPainter>

namespace tavrin {

MiddleCutLabel::MiddleCutLabel(QString text, TextStyle style, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_style(style)
{
    setAccessibleName(m_text);
    setToolTip(m_text);
    // Ignored lets a layout give the label less than the full text's width in sizeHint, which is
    // what makes the cut come into play.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void MiddleCutLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    setToolTip(m_text);
    updateGeometry();
    update();
}

QString MiddleCutLabel::shownText() const
{
    return QFontMetrics(bfont(this, m_style)).elidedText(m_text, Qt::ElideMiddle, width());
}

QSize MiddleCutLabel::sizeHint() const
{
    const QFontMetrics metrics(bfont(this, m_style));
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize MiddleCutLabel::minimumSizeHint() const
{
    return {20, sizeHint().height()};
}

void MiddleCutLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(bfont(this, m_style));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace tavrin
