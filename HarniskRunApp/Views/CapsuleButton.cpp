/*
 * Draws a pill-shaped button whose size follows from its font and text. The size hint and the
 * painting use the same measurements, so the content fits exactly at the hinted size.
 */
#include "HarniskRunApp/Views/CapsuleButton.h"

#include "HarniskRunApp/Views/ScreenGlyphs.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tavrin::runapp {

namespace {

constexpr int horizontalPadding = 32;
constexpr int verticalPadding = 14;
constexpr int spacing = 8;

} // namespace

CapsuleButton::CapsuleButton(const QString& text, const QFont& font, QColor leading, QColor trailing, QWidget* parent)
    : QAbstractButton(parent), m_leading(std::move(leading)), m_trailing(std::move(trailing))
{
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    // Layouts keep the button at its sizeHint() instead of stretching it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The arrow is a square as high as a text line, so it scales with the font.
int CapsuleButton::glyphSize() const
{
    return QFontMetrics(font()).height();
}

// With a line height of 20 and a text 60 wide, this is 64 + 20 + 8 + 60 = 152 by 28 + 20 = 48.
QSize CapsuleButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {2 * horizontalPadding + glyphSize() + spacing + metrics.horizontalAdvance(text()),
            2 * verticalPadding + metrics.height()};
}

void CapsuleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QLinearGradient fill(area.topLeft(), area.topRight());
    fill.setColorAt(0, m_leading);
    fill.setColorAt(1, m_trailing);
    QPainterPath capsule;
    // A radius of half the height makes both ends semicircles.
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    // Set before anything is drawn, so a press dims the whole button and not just its fill.
    painter.setOpacity(isDown() ? 0.75 : 1.0);
    painter.fillPath(capsule, fill);

    const QFontMetrics metrics(font());
    const int content = glyphSize() + spacing + metrics.horizontalAdvance(text());
    // Arrow and text are centred as one block: in the 152-wide example, (152 - 88) / 2 = 32, the
    // horizontal padding again.
    const double left = (area.width() - content) / 2;
    glyphs::clockwiseArrow(painter, QRectF(left, (area.height() - glyphSize()) / 2, glyphSize(), glyphSize()),
                           Qt::white);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left + glyphSize() + spacing, 0, metrics.horizontalAdvance(text()) + 1, area.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace tavrin::runapp
