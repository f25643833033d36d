/*
 * Builds a button out of child widgets: a layout holds a symbol, a wrapping text and a chevron,
 * while the button itself paints only the hover, pressed and focus feedback behind them. The
 * children ignore the mouse, so a click on any of them lands on the button.
 */
#include "QuillonKit/Views/Overlay/QVNBriefingRow.h"

#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/Overlay/OverlayGlyphLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tavrin::quillon {

QVNBriefingRow::QVNBriefingRow(const QVNBriefingContent::Row& row, QWidget* parent)
    : QAbstractButton(parent), m_action(row.action), m_text(kitLook::label(kitLook::TextStyle::body, this))
{
    // paintEvent() never draws this text; it gives assistive tools a name for the button.
    setText(row.text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    layout->addWidget(new OverlayGlyphLabel(overlayGlyph::named(row.icon), qvnPurple(), 20, this), 0, Qt::AlignVCenter);
    m_text->setText(row.text);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_text, 1);
    layout->addWidget(
        new OverlayGlyphLabel(OverlayGlyph::chevronRight, palette().color(QPalette::PlaceholderText), 14, this), 0,
        Qt::AlignVCenter);
}

QString QVNBriefingRow::rowText() const
{
    return m_text->text();
}

void QVNBriefingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        QColor shade = palette().color(QPalette::Text);
        // Pressed wins over hover, with twice the tint.
        shade.setAlphaF(isDown() ? 0.12 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(rect(), 6, 6);
    }
    if (hasFocus()) {
        painter.setPen(QPen(qvnPurple(), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on whole pixels, so the outline stays
        // sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

} // namespace tavrin::quillon
