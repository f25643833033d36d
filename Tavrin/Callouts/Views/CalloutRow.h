#pragma once

// The line of one callout in every callout list of the main window: title (else the captured
// words), the subtitle of CalloutText, the signs for a place, a photo and a callout still being
// prepared, and its "find:" route.

#include "Tavrin/DesignKit/ListRow.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>

#include <optional>

namespace tavrin {

// `place` names the project or area the callout went to; pass it only where the list shows it.
// `notPrepared`: its preparation failed in this session.
ListRow calloutRow(const Find& find, const std::optional<QString>& place, const QDateTime& now,
                   bool notPrepared = false);

} // namespace tavrin
