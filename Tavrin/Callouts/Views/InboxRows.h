#pragma once

// The rows of the Inbox column below its capture field: the waiting callouts (or the hint that
// none waits), then the brand-new ones, the loose thoughts and the recently assigned ones, each
// group under its heading.

#include "Tavrin/Callouts/InboxSections.h"
#include "Tavrin/DesignKit/ListRow.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::InboxRows {

// `placeOf` names where an assigned callout went; `notPrepared` tells the callouts whose
// preparation failed; `unreadable` why the database could not be read (a warning above the
// rows, and never the hint that the Inbox is empty).
std::vector<ListRow> rows(const InboxSections& sections,
                          const std::function<std::optional<QString>(const Find&)>& placeOf, const QDateTime& now,
                          const std::function<bool(const Find&)>& notPrepared = {},
                          const std::optional<QString>& unreadable = std::nullopt);

} // namespace tavrin::InboxRows
