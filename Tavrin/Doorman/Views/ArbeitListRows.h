#pragma once

// The lines of the "What You’re Working On" list: the activity feed's entries grouped by age
// ("Today", "Last 7 days", "Earlier", each titled with its count), one line per project or
// GitHub-only repository with the project's verdict mark, the source and age, and the steering
// text at its end; a grey line saying why when there is nothing. Pure: the entries, the steering
// rows, the inventory's state and the time come in as arguments.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Doorman/ActivityFeed.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>

#include <vector>

namespace tavrin::ArbeitListRows {

struct Inputs {
    const std::vector<ActivityFeed::Entry>& entries; // newest first
    const std::vector<SteeringItem>& items;
    QDateTime now;
    bool inventoryLoading = false;
    bool inventoryLoaded = false; // a load has succeeded since launch
};

std::vector<ListRow> rows(const Inputs& inputs);
// What the list says when it has nothing to show.
QString emptyText(bool inventoryLoading, bool inventoryLoaded);

} // namespace tavrin::ArbeitListRows
