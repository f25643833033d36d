/*
 * Draws the removal queue as a column of rows that is thrown away and built again on every
 * jobsChanged. The constructor lays out the empty column, connects the signal and fills it once;
 * refresh then walks the queue's jobs from the back. A row keeps no job, only the id its Cancel
 * link needs.
 */
#include "Tavrin/Disk/Views/FreeQueueLines.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DevSpace/FreeQueue.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/FreeChip.h"
#include "Tavrin/Disk/Views/LineDivider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {
namespace {

QWidget* jobRow(FreeQueue& queue, const FreeJob& job)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("freeJob"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 5, 0, 0);
    column->setSpacing(5);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(new FreeChip(job.state), 0, Qt::AlignBaseline);
    auto* title = new KitLabel(job.work.title());
    title->points(13);
    line->addWidget(title, 1, Qt::AlignBaseline);
    auto* size = new KitLabel(diskText::bytes(job.work.bytes()));
    size->points(12).tone(KitLabel::Tone::secondary);
    line->addWidget(size, 0, Qt::AlignBaseline);
    if (job.state.kind == FreeState::Kind::waiting) {
        auto* cancel = new LinkButton(QStringLiteral("Cancel"), 12);
        // The id is copied, because `job` refers into the queue's own list, which may change
        // before the click.
        QObject::connect(cancel, &LinkButton::clicked, &queue, [&queue, id = job.id] { queue.cancel(id); });
        line->addWidget(cancel, 0, Qt::AlignBaseline);
    }
    column->addLayout(line);
    column->addWidget(lineDivider(row->palette()));
    return row;
}

} // namespace

FreeQueueLines::FreeQueueLines(FreeQueue& queue, std::optional<int> limit, QWidget* parent)
    : QWidget(parent), m_queue(queue), m_limit(limit)
{
    setObjectName(QStringLiteral("freeQueueLines"));
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    connect(&queue, &FreeQueue::jobsChanged, this, &FreeQueueLines::refresh);
    refresh();
}

void FreeQueueLines::refresh()
{
    auto* lines = static_cast<QVBoxLayout*>(layout());
    // takeAt hands over the layout item but leaves its widget a child of this one, so both are
    // deleted; otherwise the old rows would stay on screen.
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<FreeJob>& jobs = m_queue.jobs();
    int shown = 0;
    // With jobs A, B, C and a limit of 2 this adds C, then B.
    for (auto job = jobs.rbegin(); job != jobs.rend() && (!m_limit || shown < *m_limit); ++job, ++shown)
        lines->addWidget(jobRow(m_queue, *job));
}

} // namespace tavrin
