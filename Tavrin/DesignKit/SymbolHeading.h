#pragma once

// A heading row: a symbol, 6 points, then the title in the headline style.

#include <QString>

class QWidget;

namespace tavrin {

class SymbolIcon;

// The row takes the icon; the caller keeps it to colour it later.
QWidget* symbolHeading(SymbolIcon* icon, const QString& title);

} // namespace tavrin
