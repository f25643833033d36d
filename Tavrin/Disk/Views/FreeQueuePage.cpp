#include "Tavrin/Disk/Views/FreeQueuePage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/FreeChip.h"
#include "Tavrin/Disk/Views/TrashCard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {
namespace {

KitLabel* selectableProse(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(14).tone(KitLabel::Tone::primary, 0.85).wrapping();
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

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
        QObject::connect(cancel, &LinkButton::clicked, &queue, [&queue, id = job.id] { queue.cancel(id); });
        line->addWidget(cancel, 0, Qt::AlignBaseline);
    }
    column->addLayout(line);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    return row;
}

} // namespace

FreeQueuePage::FreeQueuePage(DevSpaceStore& devSpace, DiskStore& disk, QWidget* parent)
    : QWidget(parent),
      m_devSpace(devSpace),
      m_nothingYet(selectableProse(QStringLiteral("Nothing freed yet."))),
      m_lines(new QWidget)
{
    setObjectName(QStringLiteral("freeQueuePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new TrashCard(disk));
    column->addWidget(m_nothingYet);
    auto* lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    column->addWidget(m_lines);
    column->addWidget(
        selectableProse(QStringLiteral("One item after another. You can cancel waiting ones; anything that is "
                                       "running or needed again right before deleting stays and shows here as "
                                       "“skipped”.")));
    m_page = new DetailPage(QString(), QStringLiteral("Free Up"), QString(), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&devSpace.freeQueue(), &FreeQueue::jobsChanged, this, &FreeQueuePage::refresh);
    refresh();
}

void FreeQueuePage::refresh()
{
    FreeQueue& queue = m_devSpace.freeQueue();
    m_page->setWhen(diskText::freeQueueWhen(queue.open().size()));
    m_page->setMeta(diskText::freeQueueMeta(m_devSpace.freedToday()));
    m_nothingYet->setVisible(queue.jobs().empty());
    auto* lines = static_cast<QVBoxLayout*>(m_lines->layout());
    while (QLayoutItem* item = lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<FreeJob>& jobs = queue.jobs();
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job)
        lines->addWidget(jobRow(queue, *job));
}

} // namespace tavrin
