#pragma once

// The symbols of the interface. Views name a symbol ("play.fill", "chevron.right", …); one table
// maps each name to a glyph of the Material Icons font, drawn by its ligature name; a few draw a
// second glyph smaller inside the first. A name the table does not know draws a neutral fallback
// glyph and is logged once.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class QRectF;

namespace tavrin::Icons {

// The font family that draws the glyphs ("Material Icons").
QString fontFamily();
// True when the font is installed (scripts/install-deps installs it).
bool fontAvailable();
// The icon font at this pixel size.
QFont font(double pixelSize);

// The ligature of a symbol (the outer one of two); absent for a name the table does not know.
std::optional<QString> ligature(const QString& symbol);
// The ligature that is drawn: the symbol's own, or the fallback (logged once per name).
QString ligatureOrFallback(const QString& symbol);
// The glyph drawn for unknown symbols.
QString fallbackLigature();
// Every symbol the table knows, in no particular order.
QStringList knownSymbols();

// Draws the symbol centred in `box`, as large as fits, in `color`.
void paint(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& color);
// The symbol as a square picture of `side` device-independent pixels.
QPixmap pixmap(const QString& symbol, int side, const QColor& color, double devicePixelRatio = 1.0);

} // namespace tavrin::Icons
