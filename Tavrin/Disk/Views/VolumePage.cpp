/*
 * Builds the page's widgets once and then keeps them current by refilling, showing and hiding
 * them. Signals from the disk store, the volume watch, the advice extras and the developer space
 * lead to refresh(), which reads those stores anew. Queue and progress signals take the shorter
 * ways, refreshQueue() and showProgress(), which refresh() runs as well. The page keeps the
 * volume's name rather than its figures and looks the volume up on each refresh. Its links lead
 * elsewhere by setting the store's main selection.
 */
#include "Tavrin/Disk/Views/VolumePage.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/Views/DiskAreaList.h"
#include "Tavrin/Disk/Views/DiskMapProgressCard.h"
#include "Tavrin/Disk/Views/DiskTreemap.h"
#include "Tavrin/Disk/Views/FreeQueueLines.h"
#include "Tavrin/Disk/Views/StackedBar.h"
#include "Tavrin/Disk/Views/StorageCard.h"
#include "Tavrin/Disk/Views/TierLine.h"
#include "Tavrin/Disk/Views/TrashCard.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

VolumePage::VolumePage(WibbeltStore& store, DiskStore& disk, QString name, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_disk(disk),
      m_name(std::move(name)),
      m_progress(new PartSlot),
      m_advice(new StorageCard(QStringLiteral("adviceCard"), QStringLiteral("sparkles"))),
      m_treemap(new DiskTreemap),
      m_bar(new StackedBar),
      m_areas(new DiskAreaList(store, disk)),
      m_noMap(new KitLabel),
      m_leftovers(new KitLabel),
      m_leftoversLink(new LinkButton(QStringLiteral("View ›"), 12)),
      m_queueHeading(new PartSlot),
      m_queueLines(new FreeQueueLines(disk.devSpace().freeQueue(), 6)),
      m_queueEmpty(new KitLabel(QStringLiteral("Nothing in the queue yet — tick items in an area and choose “Free "
                                               "Up…”."))),
      m_freedToday(new KitLabel)
{
    setObjectName(QStringLiteral("volumePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_progress);
    column->addWidget(m_advice);
    // The Trash card listens to the disk store by itself, so the page keeps no pointer to it and
    // refresh() leaves it out.
    column->addWidget(new TrashCard(disk));
    // Treemap and bar share this place: refresh() shows the treemap once there is a map, the bar
    // before that, and neither while the volume is unknown.
    column->addWidget(m_treemap);
    column->addWidget(m_bar);
    m_noMap->points(12).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_noMap);
    auto* freeable = new QWidget;
    auto* tiers = new QVBoxLayout(freeable);
    tiers->setContentsMargins(0, 0, 0, 0);
    tiers->setSpacing(0);
    tiers->addWidget(new PageHeading(QStringLiteral("Where space can be freed")));
    for (const DevSpace::Tier tier :
         {DevSpace::Tier::kannWeg, DevSpace::Tier::wahrscheinlich, DevSpace::Tier::inGebrauch}) {
        // The vector keeps the pointers for refresh() to fill; the widgets themselves belong to
        // `freeable` through its layout. The order of the list above is the order on the page.
        m_tiers.push_back(new TierLine(store, tier));
        tiers->addWidget(m_tiers.back());
    }
    // The build leftovers the last check found, which the map's areas do not show apart.
    auto* leftovers = new QHBoxLayout;
    leftovers->setSpacing(10);
    m_leftovers->points(12).tone(KitLabel::Tone::secondary).wrapping();
    leftovers->addWidget(m_leftovers, 1, Qt::AlignBaseline);
    leftovers->addWidget(m_leftoversLink, 0, Qt::AlignBaseline);
    // The member is declared as a plain QWidget, which has no clicked signal, so the cast restores
    // the type made in the initializer list. It holds as long as a LinkButton is created there.
    connect(static_cast<LinkButton*>(m_leftoversLink), &LinkButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("left:all")); });
    tiers->addLayout(leftovers);
    column->addWidget(freeable);
    column->addWidget(queueBlock());
    column->addWidget(new PageHeading(QStringLiteral("Where the space goes"), QStringLiteral("Measure Again"),
                                      [this] { m_disk.measureStorage(); }));
    column->addWidget(m_areas);
    auto* note = new KitLabel(QStringLiteral("Measuring and freeing up run separately in the background. A job blocks "
                                             "nothing — keep choosing while the queue works. Right before deleting, "
                                             "Tavrin checks every item once more."));
    note->points(12).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(note);

    connect(&m_advice->button(), &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("advice")); });
    connect(m_treemap, &DiskTreemap::areaChosen, this,
            [this](const QString& route) { m_store.setMainSelection(route); });

    // m_page is not in the initializer list and has no value before this line, so refresh() and
    // showProgress() must not run earlier. That is why the first refresh() ends the constructor.
    m_page = new DetailPage(QString(), m_name, std::nullopt, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&disk, &DiskStore::mapChanged, this, &VolumePage::refresh);
    connect(&disk.volumeWatch(), &VolumeWatch::changed, this, &VolumePage::refresh);
    connect(&disk.extras(), &AdviceExtras::changed, this, &VolumePage::refresh);
    // The three signals can stand in one list because their member pointers have the same type; a
    // signal with other parameters needs a connect of its own.
    for (const auto signal :
         {&DevSpaceStore::devSpaceChanged, &DevSpaceStore::diskReportChanged, &DevSpaceStore::offersChanged})
        connect(&disk.devSpace(), signal, this, &VolumePage::refresh);
    connect(&disk.devSpace().freeQueue(), &FreeQueue::jobsChanged, this, &VolumePage::refreshQueue);
    connect(&disk, &DiskStore::progressChanged, this, &VolumePage::showProgress);
    refresh();
}

void VolumePage::showProgress()
{
    m_page->setWhen((m_disk.storageMeasuring() ? QStringLiteral("⟳ ") : QString())
                    + m_disk.storageMeasureLine(m_store.now()));
}

// Arranges members the initializer list has already made, so it can run while the constructor is
// still building the column. Heading, visibility and today's total are left to refreshQueue().
QWidget* VolumePage::queueBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_queueHeading);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("queueBox"));
    // The attribute has the widget paint its style sheet's box. The #queueBox selector keeps the
    // border on this box, since a rule without it would also reach the widgets inside.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#queueBox { border: 1px solid %1; border-radius: 10px; }")
                           .arg(Color::css(Color::primary(palette(), 0.12))));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 8, 12, 8);
    inside->setSpacing(0);
    inside->addWidget(m_queueLines);
    m_queueEmpty->points(12).tone(KitLabel::Tone::secondary).wrapping();
    m_queueEmpty->setContentsMargins(0, 4, 0, 4);
    inside->addWidget(m_queueEmpty);
    m_freedToday->points(12).tone(KitLabel::Tone::secondary);
    m_freedToday->setContentsMargins(0, 6, 0, 0);
    inside->addWidget(m_freedToday);
    column->addWidget(box);
    return block;
}

// One flag, whether the queue has jobs, picks the heading and swaps the job lines for the hint, so
// that one of the two shows and not both. Today's total is written in either case.
void VolumePage::refreshQueue()
{
    const FreeQueue& queue = m_disk.devSpace().freeQueue();
    const bool empty = queue.jobs().empty();
    // The key names the wanted heading and the function builds it: with an empty queue it has no
    // link, as there are no jobs to open.
    m_queueHeading->put(empty ? QStringLiteral("empty") : QStringLiteral("jobs"), [this, empty]() -> QWidget* {
        if (empty)
            return new PageHeading(QStringLiteral("Free up"));
        return new PageHeading(QStringLiteral("Free up"), QStringLiteral("All Jobs"),
                               [this] { m_store.setMainSelection(QStringLiteral("free:queue")); });
    });
    m_queueLines->setVisible(!empty);
    m_queueEmpty->setVisible(empty);
    m_freedToday->setText(diskText::freedTodayLine(m_disk.devSpace().freedToday()));
}

void VolumePage::refresh()
{
    refreshQueue();
    // One moment serves the advice, the areas, the leftovers and the tiers, so that they are all
    // judged at the same time.
    const QDateTime now = m_store.now();
    showProgress();
    // Held as a copy, apart from the watch's own list. The loop does not stop at a match, so of
    // two volumes with the same name the later one is taken.
    std::optional<DiskVolume> volume;
    for (const DiskVolume& candidate : m_disk.volumeWatch().volumes())
        if (candidate.name == m_name)
            volume = candidate;
    if (m_name.isEmpty() && !m_disk.volumeWatch().volumes().empty())
        volume = m_disk.volumeWatch().volumes().front();
    // A volume the watch does not list, for instance before its first check, leaves `volume`
    // unset: the title falls back to the given name, the free-space line goes, and treemap and bar
    // are hidden below.
    m_page->setTitle(volume ? volume->name : m_name);
    m_page->setMeta(volume ? std::optional(diskText::freeOfTotal(volume->free, volume->total) + QStringLiteral(" · ")
                                           + diskText::levelWord(volume->level()))
                           : std::nullopt);
    // The key has one value for each state, and the function makes a card just while the map is
    // being measured.
    m_progress->put(
        m_disk.diskMapMeasuring() ? QStringLiteral("measuring") : QStringLiteral("idle"),
        [this]() -> QWidget* { return m_disk.diskMapMeasuring() ? new DiskMapProgressCard(m_disk) : nullptr; });
    const auto advice = diskText::adviceCard(m_disk.adviceBytes(now), m_disk.extras().browsers().size());
    if (advice)
        m_advice->setTexts(advice->title, advice->subtitle, advice->button);
    m_advice->setVisible(advice.has_value());
    const auto& map = m_disk.diskMap();
    if (map && volume)
        m_treemap->show(*map, volume->free);
    m_treemap->setVisible(map && volume);
    if (!map && volume)
        m_bar->setVolume(volume->watched(), m_disk.storageAreas(now));
    m_bar->setVisible(!map && volume);
    // This hint depends on the map alone, so it shows even when the volume is unknown.
    m_noMap->setText(map ? QString()
                         : QStringLiteral("The whole disk has not been measured yet: “Measure Again” maps where the "
                                          "space goes."));
    m_noMap->setVisible(!map);
    const DevSpaceStore& devSpace = m_disk.devSpace();
    const DiskWatch::Report& report = devSpace.diskReport();
    // A report without a valid time counts as not measured. Passing it on as an absent value, not
    // as an empty report, lets the functions below tell "not looked yet" from "nothing found".
    const std::optional<DiskWatch::Report> diskReport = report.measuredAt.isValid() ? std::optional(report)
                                                                                    : std::nullopt;
    std::optional<StorageArea> leftovers;
    // The id sought here is also the route the leftovers link opens, so the two strings have to
    // change together.
    for (const StorageArea& area : storageAreas::of(devSpace.devSpaceReport(), diskReport, now))
        if (area.id == QLatin1String("left:all"))
            leftovers = area;
    if (leftovers)
        m_leftovers->setText(leftovers->title + QStringLiteral(": ") + diskText::bytes(leftovers->bytes)
                             + QStringLiteral(" · ") + leftovers->subtitle);
    m_leftovers->setVisible(leftovers.has_value());
    // An area of 0 bytes keeps its text but gets no link; the link needs at least one byte to show
    // for.
    m_leftoversLink->setVisible(leftovers && leftovers->bytes > 0);
    // Both calls get the same reports, offers and moment, so a tier's words and its size describe
    // one state. An absent size appears as "unmeasured", whereas a measured 0 is shown as a size.
    for (TierLine* line : m_tiers) {
        const DevSpace::Tier tier = line->tier();
        line->show(
            FreePageText::tierDescription(tier, devSpace.devSpaceReport(), diskReport, devSpace.diskOffers(), now),
            storageAreas::measuredTierBytes(tier, devSpace.devSpaceReport(), diskReport, devSpace.diskOffers(), now));
    }
}

} // namespace tavrin
