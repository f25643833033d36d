#pragma once

// The pieces the goal and to-do sheets are built from: sections, the filled input fields and
// the closing buttons.

#include <QString>

class QAbstractScrollArea;
class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavrin::SheetParts {

// A section of a sheet: a column without margins, its lines `spacing` apart.
QWidget* column(int spacing, QVBoxLayout*& lines);
// A line of a section, its parts `spacing` apart and centred vertically.
QWidget* line(int spacing, QHBoxLayout*& parts);

// An input without a frame on a rounded fill of the quaternary colour at `opacity`, its text
// inset by `inset` pixels.
void filled(QWidget& field, double opacity, int inset);

// "Cancel" (Escape) and the default button (Return) at the end of `line`; neither connected.
void closingButtons(QBoxLayout& line, const QString& confirm, QPushButton*& cancel, QPushButton*& save);

} // namespace tavrin::SheetParts
