#pragma once

// Small helpers the list pages of the main window share: the first-row preselection, the
// selection key of a project folder, and the mark a project's row carries for its decision.

#include "Tavrin/MainWindow/VerdictMark.h"
#include "Tavrin/Steering/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

namespace listHelpers {

// The selection a list page sets when it is drawn with `first` as its first row's key: that
// key while nothing is selected; absent (leave the selection as it is) in every other case. A
// present selection is never replaced nor cleared.
std::optional<QString> firstRowSelection(const std::optional<QString>& selection, const std::optional<QString>& first);
// Applies firstRowSelection to the store's selection. Call it when the page is shown, and
// again whenever the emptiness of the selection or the first row's key changes.
void selectFirst(WibbeltStore& store, const std::optional<QString>& first);

// The selection key (upper-case UUID text) of the first known project whose path is `path`,
// character for character; absent when none is.
std::optional<QString> projectId(const std::vector<FolderCache>& projects, const QString& path);

// The mark of the first steering row whose path is `path`: undecided when its decision no
// longer counts at `now` (or there is none), else its verdict; absent for a path with no row.
std::optional<VerdictMark> verdictMark(const std::vector<SteeringItem>& items, const QString& path,
                                       const QDateTime& now);

} // namespace listHelpers

} // namespace tavrin
