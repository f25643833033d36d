#pragma once

// Small pieces the callout pages share: a column without margins, the swap of a page that is
// drawn anew, a vocabulary build's progress bar, and the lists that are one part of a page.

#include "Tavrin/Callouts/VocabProgress.h"
#include "Tavrin/DesignKit/ListRow.h"

#include <QPointer>

class QProgressBar;
class QVBoxLayout;
class QWidget;

namespace tavrin {
class RowListView;
}

namespace tavrin::pageBlocks {

QVBoxLayout* column(QWidget* block, int spacing);
// Puts `next` in the place of `current` and shows it at once. The old page goes later: a press
// on one of its buttons may be what brought the change.
void replace(QVBoxLayout& layout, QPointer<QWidget>& current, QWidget* next);
// `done` of `total`, a total below 1 taken as 1.
void showProgress(QProgressBar& bar, const VocabProgress& progress);
// A list that is one part of the page, as tall as its rows.
RowListView* pageList(const QString& name);
// A line of such a list: the text in the lists' quieter weight, its note at the line's end, with
// one action.
ListRow pageRow(const QString& key, const QString& text, const QString& note, const QString& action);

} // namespace tavrin::pageBlocks
