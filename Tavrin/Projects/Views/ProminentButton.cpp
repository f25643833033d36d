/*
 * Paints a push button in the palette's highlight colour and reapplies font and colours together
 * whenever the text scale, the parent or the visibility changes.
 */
#include "Tavrin/Projects/Views/ProminentButton.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>

namespace tavrin {

ProminentButton::ProminentButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    applyLook();
    // Also when shown: a button built apart from its window learns the window's text size there.
    ScaleFollower::follow(this, [this] { applyLook(); }, {QEvent::ParentChange, QEvent::Show});
}

void ProminentButton::applyLook()
{
    QFont font = bfont(this, TextStyle::body);
    font.setWeight(QFont::Medium);
    setFont(font);
    const QColor accent = palette().color(QPalette::Highlight);
    // The colours are written into the style sheet as text, so a new accent shows after the next
    // applyLook. The disabled fill is the same accent at 45 percent opacity.
    setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                       "padding: 7px 16px; } QPushButton:disabled { background: %3; }")
            .arg(Color::css(accent), Color::css(Color::onFill(accent)), Color::css(Color::withOpacity(accent, 0.45))));
}

} // namespace tavrin
