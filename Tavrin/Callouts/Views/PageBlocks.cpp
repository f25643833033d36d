/*
 * Layout and swap helpers without state of their own; the caller of replace() keeps the pointer to
 * the page shown.
 */
#include "Tavrin/Callouts/Views/PageBlocks.h"

#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace tavrin::pageBlocks {

QVBoxLayout* column(QWidget* block, int spacing)
{
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

void replace(QVBoxLayout& layout, QPointer<QWidget>& current, QWidget* next)
{
    // Null before the first page, or when the old one has already been deleted.
    if (current)
        layout.removeWidget(current);
    WidgetSwap::retire(current);
    current = next;
    layout.addWidget(next);
    next->show(); // at once, not after the next turn of the event loop
}

void showProgress(QProgressBar& bar, const VocabProgress& progress)
{
    // Qt shows a range of 0 to 0 as a busy bar, so the total is at least 1. A `done` of 7 with a
    // total of 5 shows 5.
    const qint64 total = std::max<qint64>(1, progress.total);
    bar.setRange(0, int(total));
    bar.setValue(int(std::clamp<qint64>(progress.done, 0, total)));
}

} // namespace tavrin::pageBlocks
