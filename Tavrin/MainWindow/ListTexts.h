#pragma once

// The sentence under a list's title in the list column, and the number of rows of the open
// list that the automation bridge reports. Pure reads of the inputs.

#include "Tavrin/MainWindow/MainListInputs.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QString>

namespace tavrin::listTexts {

QString listSubtitle(MainList list, const MainListInputs& inputs, const QDateTime& now);
// The rows of `list`; −1 for lists that are not counted, or whose feature has not given them.
qsizetype mainRowCount(MainList list, const MainListInputs& inputs, const QDateTime& now);

// What a working project's label says of its steering row: nothing for Continue, "parked",
// "stopped", "marked to merge", or "no verdict yet" when no decision counts.
std::optional<QString> verdictLabel(const SteeringItem& item, const QDateTime& now);

} // namespace tavrin::listTexts
