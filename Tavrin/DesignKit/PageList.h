#pragma once

// A list that is one part of a detail page (a page's projects, a project's callouts, the saved
// resets): the kit's list, as tall as its rows, whose lines read as the page's ruled lines.

#include "Tavrin/DesignKit/ListRow.h"

namespace tavrin {

class RowListView;

// The list, named for the automation bridge and tests.
RowListView* pageList(const QString& name);
// A line of such a list: the text in the lists' quieter weight, its note at the line's end, and
// one action ("Open", "Remove"), or none for an empty caption.
ListRow pageRow(const QString& key, const QString& text, const QString& note, const QString& action = {});
// The page's "not saved" and set-aside lines, as the lists show them above their rows; the list
// is out of sight while there are none.
void showNotices(RowListView& list, const QStringList& notices);

} // namespace tavrin
