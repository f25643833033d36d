#pragma once

// Small helpers the list pages of the main window share: the first-row preselection and the
// selection key of a project folder.

#include "Tavrin/Store/FolderCache.h"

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

} // namespace listHelpers

} // namespace tavrin
