#pragma once

// Small helpers the window's columns share: a label in a size, weight and colour, and a
// link-style button.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tavrin::shellLabels {

QLabel* label(QWidget* parent, const QString& text, double size, QFont::Weight weight, const QColor& colour);
void setColour(QLabel* label, const QColor& colour);
// A flat button that reads as a link.
QPushButton* linkButton(QWidget* parent, const QString& text, double size);
// A label that shows a symbol of the icon table.
QLabel* symbol(QWidget* parent, const QString& name, int side, const QColor& colour);
void setSymbol(QLabel* label, const QString& name, int side, const QColor& colour);

} // namespace tavrin::shellLabels
