#pragma once

#include "Tavrin/MainWindow/ListText.h"
#include "Tavrin/MainWindow/ListWatch.h"
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "Tavrin/MainWindow/Views/HeaderAction.h"
#include "Tavrin/MainWindow/Views/ListEmptyLine.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

// One list of the catalogue as its feature shows it. Every part may stay empty.
struct MainListEntry {
    // The sidebar group its row stands in; absent for the tiles and lists without a row.
    std::optional<SidebarSection> section;
    // The row's leading mark in place of the catalogue's symbol.
    std::function<QWidget*()> sidebarMark;
    // A new widget for the list column, without parent; empty while the list is still to come.
    std::function<QWidget*()> widget;
    // The badge and the live subtitle, read together.
    std::function<ListText(const QDateTime& now)> text;
    // The rows the list shows, for the automation bridge; empty: not counted.
    std::function<qsizetype(const QDateTime& now)> rowCount;
    // While the list has no widget yet: its empty line, when what it would list is known to be
    // empty; nothing while that is not known (the column then stays blank).
    std::function<std::optional<ListEmptyLine>(const QDateTime& now)> emptyLine;
    // The buttons beside the title, worked out afresh at each redraw.
    std::function<std::vector<HeaderAction>()> headerActions;
    // The signals after which the text and the header actions may read differently.
    ListWatch watch;
    // Work the list starts each time it comes on screen; it returns at once.
    std::function<void()> shown;
};

} // namespace tavrin
