#pragma once

// The mark of a project named by its folder: on the steering list its verdict, or the
// undecided outline; a folder off the list has none.

#include "Tavrin/DesignKit/RowMark.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

class WibbeltStore;

std::optional<RowMark> pathVerdictMark(const WibbeltStore& store, const QString& path, const QDateTime& now);

} // namespace tavrin
