#pragma once

// Small pieces the callout pages share: a column without margins, the swap of a page that is
// drawn anew, and a vocabulary build's progress bar.

#include "Tavrin/Callouts/VocabProgress.h"

#include <QPointer>

class QProgressBar;
class QVBoxLayout;
class QWidget;

namespace tavrin::pageBlocks {

QVBoxLayout* column(QWidget* block, int spacing);
// Puts `next` in the place of `current` and shows it at once. The old page goes later: a press
// on one of its buttons may be what brought the change.
void replace(QVBoxLayout& layout, QPointer<QWidget>& current, QWidget* next);
// `done` of `total`, a total below 1 taken as 1.
void showProgress(QProgressBar& bar, const VocabProgress& progress);

} // namespace tavrin::pageBlocks
