/*
 * Lays out a symbol and a message side by side, with the message taking all the spare width.
 */
#include "Tavrin/DesignKit/EmptyLine.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QBoxLayout>

namespace tavrin {

EmptyLine::EmptyLine(const QString& text, const QString& icon, QWidget* parent) : QWidget(parent)
{
    auto* symbol = new SymbolIcon(icon, 15);
    symbol->setTone(KitLabel::Tone::secondary);
    auto* message = new KitLabel(text);
    message->points(13).tone(KitLabel::Tone::secondary).wrapping();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    // Top alignment keeps the symbol beside the first line when the message wraps.
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(message, 1);
}

} // namespace tavrin
