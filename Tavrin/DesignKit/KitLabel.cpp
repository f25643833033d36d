#include "Tavrin/DesignKit/KitLabel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace tavrin {

KitLabel::KitLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // Inside a button a label would otherwise take the button's text role and lose its tone.
    setForegroundRole(QPalette::WindowText);
    applyFont();
    applyColor();
}

KitLabel& KitLabel::points(double size, QFont::Weight weight, FontDesign design)
{
    m_size = size;
    m_weight = weight;
    m_design = design;
    applyFont();
    return *this;
}

KitLabel& KitLabel::style(TextStyle style, std::optional<QFont::Weight> weight)
{
    m_size = style;
    m_styleWeight = weight;
    applyFont();
    return *this;
}

KitLabel& KitLabel::tone(Tone tone, double opacity)
{
    m_tone = tone;
    m_opacity = opacity;
    m_color.reset();
    applyColor();
    return *this;
}

KitLabel& KitLabel::color(const QColor& color)
{
    m_color = color;
    applyColor();
    return *this;
}

KitLabel& KitLabel::wrapping(bool on)
{
    setWordWrap(on);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    return *this;
}

KitLabel& KitLabel::maxLines(int lines)
{
    m_maxLines = lines;
    wrapping(lines != 1);
    updateGeometry();
    update();
    return *this;
}

void KitLabel::applyFont()
{
    QFont made;
    if (const double* size = std::get_if<double>(&m_size)) {
        made = bfont(this, *size, m_weight, m_design);
    } else {
        made = bfont(this, std::get<TextStyle>(m_size), m_design == FontDesign::monospaced);
        if (m_styleWeight)
            made.setWeight(*m_styleWeight);
    }
    m_fontScale = Typography::scaleOf(this);
    setFont(made);
    updateGeometry();
}

void KitLabel::applyColor()
{
    QColor chosen;
    if (m_color) {
        chosen = *m_color;
    } else {
        const QPalette& base = parentWidget() ? parentWidget()->palette() : QPalette();
        switch (m_tone) {
        case Tone::primary:
            chosen = Color::primary(base, m_opacity);
            break;
        case Tone::secondary:
            chosen = Color::withOpacity(Color::secondary(base), m_opacity);
            break;
        case Tone::tertiary:
            chosen = Color::withOpacity(Color::tertiary(base), m_opacity);
            break;
        }
    }
    // Whatever the theme, a text stays readable on its window.
    if (!m_color)
        chosen = Color::legible(chosen, palette().color(QPalette::Window));
    QPalette own = palette();
    own.setColor(QPalette::WindowText, chosen);
    own.setColor(QPalette::Text, chosen);
    m_applyingColor = true;
    setPalette(own);
    m_applyingColor = false;
}

bool KitLabel::event(QEvent* event)
{
    if (event->type() == Typography::scaleChangedEvent() || event->type() == QEvent::ParentChange)
        applyFont();
    // A label built inside a part that joined its window later (a row added to a shown page)
    // made its font before it had the window's text size: it takes it when it comes on screen.
    if (event->type() == QEvent::Show && Typography::scaleOf(this) != m_fontScale)
        applyFont();
    // A new desktop theme reaches the label as a palette change; its own colour is one too.
    if (event->type() == QEvent::ParentChange || (event->type() == QEvent::PaletteChange && !m_applyingColor))
        applyColor();
    return QLabel::event(event);
}

int KitLabel::limitedHeight(int width) const
{
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (int lines = 0; lines < m_maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(std::max(height, double(fontMetrics().height()))));
}

int KitLabel::heightForWidth(int width) const
{
    if (m_maxLines > 1)
        return limitedHeight(width - contentsMargins().left() - contentsMargins().right()) + contentsMargins().top()
            + contentsMargins().bottom();
    return QLabel::heightForWidth(width);
}

QSize KitLabel::minimumSizeHint() const
{
    if (m_maxLines > 0 || wordWrap())
        return QSize(fontMetrics().averageCharWidth() * 4, QLabel::minimumSizeHint().height());
    return QLabel::minimumSizeHint();
}

void KitLabel::paintEvent(QPaintEvent* event)
{
    if (m_maxLines <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    // Lay the text out line by line; the last line allowed takes the rest of the text, cut
    // with an ellipsis.
    const QRect area = contentsRect();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Placed in the label as its alignment says, as an unlimited label would be.
    double y = area.top();
    const int spare = std::max(0, area.height() - limitedHeight(area.width()));
    if (alignment() & Qt::AlignVCenter)
        y += spare / 2;
    else if (alignment() & Qt::AlignBottom)
        y += spare;
    for (int lines = 0; lines < m_maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(area.width());
        const bool last = lines == m_maxLines - 1;
        const QString rest = text().mid(line.textStart());
        if (last && fontMetrics().horizontalAdvance(rest) > area.width()) {
            const QString cut = fontMetrics().elidedText(rest, Qt::ElideRight, area.width());
            painter.drawText(QPointF(area.left(), y + fontMetrics().ascent()), cut);
            break;
        }
        line.setPosition(QPointF(area.left(), y));
        line.draw(&painter, QPointF(0, 0));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace tavrin
