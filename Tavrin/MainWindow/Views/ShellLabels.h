#pragma once

// Small helpers the window's columns share: a label in a size, weight and tone of its
// palette, and a label that shows a symbol.

#include "Tavrin/DesignKit/KitLabel.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tavrin::shellLabels {

// Follows the window's text size and its palette's text colour.
KitLabel* label(QWidget* parent, const QString& text, double size, QFont::Weight weight, KitLabel::Tone tone);
// A label that shows a symbol of the icon table.
QLabel* symbol(QWidget* parent, const QString& name, int side, const QColor& colour);
void setSymbol(QLabel* label, const QString& name, int side, const QColor& colour);

} // namespace tavrin::shellLabels
