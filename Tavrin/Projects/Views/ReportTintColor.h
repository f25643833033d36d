#pragma once

// The system colour of a tint the report's derivations chose.

#include "Tavrin/Projects/ReportTint.h"

#include <QColor>
#include <QPalette>

namespace tavrin {

QColor tintColor(ReportTint tint, const QPalette& palette);

} // namespace tavrin
