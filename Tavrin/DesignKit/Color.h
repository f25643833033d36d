#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace tavrin::Color {

// "#1E90FF", " 1e90ff " → that opaque sRGB colour. Everything but letters, marks and digits
// is stripped from both ends; whatever is then not exactly six hexadecimal digits gives the
// system purple. No short form, no alpha.
QColor hex(const QString& text);

// The fallback of hex(): the platform's purple.
QColor systemPurple();

// The platform's named colours.
QColor systemGreen();
QColor systemOrange();
QColor systemRed();
QColor systemBlue();
QColor systemGray();

// The hierarchical styles over a palette's text colour: primary at a given opacity, and the
// secondary, tertiary and quaternary levels that follow light and dark appearance.
QColor primary(const QPalette& palette, double opacity = 1.0);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
QColor quaternary(const QPalette& palette);
// The fill that marks a selected row or a quiet cell.
QColor quaternaryFill(const QPalette& palette);
// The colour at an opacity (0…1) times its own.
QColor withOpacity(QColor color, double opacity);

// The opaque colour `ink` makes, laid with its opacity over `background`: a tint as drawn.
QColor over(const QColor& ink, const QColor& background);
// The contrast ratio (1…21) of text in `ink`, laid with its opacity over `background`.
double contrast(const QColor& ink, const QColor& background);
// A colour for text on `background`: itself where it reads (a contrast of at least `minimum`),
// else more opaque, then lighter on a dark background or darker on a light one, keeping its hue.
QColor legible(const QColor& color, const QColor& background, double minimum = 3.0);
// The text on a filled shape of `fill` (a tinted button): white where it reads, else black.
QColor onFill(const QColor& fill);

// The colour as a style sheet writes it, its opacity included: "rgba(255, 149, 0, 0.07)".
QString css(const QColor& color);
// The colour the widget draws its text in (a label's, a button's, a field's), for a colour
// from the palette where a style sheet would fix one that a dark theme cannot read.
void setTextColor(QWidget* widget, const QColor& color);

} // namespace tavrin::Color
