/*
 * Writes the colours of the button's current palette into a style sheet and sets that on the
 * button. The colours are fixed text from then on, so a new palette shows only after another call.
 */
#include "Tavrin/DesignKit/Segments.h"

#include "Tavrin/DesignKit/Color.h"

#include <QAbstractButton>

namespace tavrin::Segments {

void style(QAbstractButton& segment, int inset)
{
    const QPalette& colors = segment.palette();
    const QColor chosen = colors.color(QPalette::Highlight);
    const QColor edge = Color::quaternary(colors);
    // The checked rule uses %4 for fill and border alike, so a chosen segment shows no separate
    // edge.
    segment.setStyleSheet(
        QStringLiteral(
            "QToolButton, QPushButton { padding: 3px %6px; border: 1px solid %1; background: %2; color: %3; }"
            "QToolButton:checked, QPushButton:checked { background: %4; color: %5; border-color: %4; }")
            .arg(Color::css(edge), Color::css(colors.color(QPalette::Button)),
                 Color::css(colors.color(QPalette::ButtonText)), Color::css(chosen), Color::css(Color::onFill(chosen)),
                 QString::number(inset)));
}

} // namespace tavrin::Segments
