/*
 * Creates text and symbol labels as children of the given parent, which owns them.
 */
#include "Tavrin/MainWindow/Views/ShellLabels.h"

#include "Tavrin/DesignKit/Icons.h"

#include <QLabel>

namespace tavrin::shellLabels {

KitLabel* label(QWidget* parent, const QString& text, double size, QFont::Weight weight, KitLabel::Tone tone)
{
    auto* label = new KitLabel(text, parent);
    label->points(size, weight).tone(tone);
    return label;
}

QLabel* symbol(QWidget* parent, const QString& name, int side, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    setSymbol(label, name, side, colour);
    return label;
}

void setSymbol(QLabel* label, const QString& name, int side, const QColor& colour)
{
    // Drawn for the label's present pixel ratio; a label that moves to a screen of another ratio
    // needs a new call to be drawn for it.
    label->setPixmap(Icons::pixmap(name, side, colour, label->devicePixelRatioF()));
    label->setAccessibleName(name);
}

} // namespace tavrin::shellLabels
