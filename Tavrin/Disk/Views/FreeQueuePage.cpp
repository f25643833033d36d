/*
 * Builds the queue page once and afterwards changes only what depends on the queue. The
 * constructor stacks the Trash card, the empty notice, the job lines and an explanation in one
 * widget and hands it to a DetailPage. refresh rewrites that page's two queue texts and toggles
 * the notice, while the lines follow the queue by themselves.
 */
#include "Tavrin/Disk/Views/FreeQueuePage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Views/FreeQueueLines.h"
#include "Tavrin/Disk/Views/TrashCard.h"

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

} // namespace

FreeQueuePage::FreeQueuePage(DevSpaceStore& devSpace, DiskStore& disk, QWidget* parent)
    : QWidget(parent), m_devSpace(devSpace), m_nothingYet(selectableProse(QStringLiteral("Nothing freed yet.")))
{
    setObjectName(QStringLiteral("freeQueuePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new TrashCard(disk));
    column->addWidget(m_nothingYet);
    column->addWidget(new FreeQueueLines(devSpace.freeQueue(), std::nullopt));
    column->addWidget(
        selectableProse(QStringLiteral("One item after another. You can cancel waiting ones; anything that is "
                                       "running or needed again right before deleting stays and shows here as "
                                       "“skipped”.")));
    m_page = new DetailPage(QString(), QStringLiteral("Free Up"), QString(), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&devSpace.freeQueue(), &FreeQueue::jobsChanged, this, &FreeQueuePage::refresh);
    // Comes last because refresh writes to m_page, which must exist by then, and it fills the
    // texts before the first jobsChanged.
    refresh();
}

void FreeQueuePage::refresh()
{
    FreeQueue& queue = m_devSpace.freeQueue();
    // The count covers open() while the notice looks at jobs(), so with no open job but some
    // listed the count is 0 and the notice stays hidden.
    m_page->setWhen(diskText::freeQueueWhen(queue.open().size()));
    m_page->setMeta(diskText::freeQueueMeta(m_devSpace.freedToday()));
    m_nothingYet->setVisible(queue.jobs().empty());
}

} // namespace tavrin
