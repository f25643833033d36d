#include "Tavrin/Disk/Views/VolumePage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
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
#include "Tavrin/Disk/Views/StackedBar.h"
#include "Tavrin/Disk/Views/StorageCard.h"
#include "Tavrin/Disk/Views/TierLine.h"
#include "Tavrin/Disk/Views/TrashCard.h"
#include "Tavrin/Store/WibbeltStore.h"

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
      m_noMap(new KitLabel)
{
    setObjectName(QStringLiteral("volumePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_progress);
    column->addWidget(m_advice);
    column->addWidget(new TrashCard(disk));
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
        m_tiers.push_back(new TierLine(store, tier));
        tiers->addWidget(m_tiers.back());
    }
    column->addWidget(freeable);
    column->addWidget(new PageHeading(QStringLiteral("Where the space goes"), QStringLiteral("Measure Again"),
                                      [this] { m_disk.measureStorage(); }));
    column->addWidget(m_areas);
    auto* note = new KitLabel(QStringLiteral("Measuring runs in the background. Right before anything is removed, "
                                             "Tavrin checks it once more."));
    note->points(12).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(note);

    connect(&m_advice->button(), &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("advice")); });
    connect(m_treemap, &DiskTreemap::areaChosen, this,
            [this](const QString& route) { m_store.setMainSelection(route); });

    m_page = new DetailPage(QString(), m_name, std::nullopt, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    for (const auto signal : {&DiskStore::mapChanged, &DiskStore::volumesChanged, &DiskStore::adviceChanged})
        connect(&disk, signal, this, &VolumePage::refresh);
    for (const auto signal :
         {&DevSpaceStore::devSpaceChanged, &DevSpaceStore::diskReportChanged, &DevSpaceStore::offersChanged})
        connect(&disk.devSpace(), signal, this, &VolumePage::refresh);
    connect(&disk, &DiskStore::progressChanged, this, &VolumePage::showProgress);
    refresh();
}

void VolumePage::showProgress()
{
    m_page->setWhen((m_disk.storageMeasuring() ? QStringLiteral("⟳ ") : QString())
                    + m_disk.storageMeasureLine(QDateTime::currentDateTimeUtc()));
}

void VolumePage::refresh()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    showProgress();
    std::optional<DiskVolume> volume;
    for (const DiskVolume& candidate : m_disk.volumes())
        if (candidate.name == m_name)
            volume = candidate;
    m_page->setMeta(volume ? std::optional(diskText::freeOfTotal(volume->free, volume->total) + QStringLiteral(" · ")
                                           + diskText::levelWord(volume->level()))
                           : std::nullopt);
    m_progress->put(
        m_disk.diskMapMeasuring() ? QStringLiteral("measuring") : QStringLiteral("idle"),
        [this]() -> QWidget* { return m_disk.diskMapMeasuring() ? new DiskMapProgressCard(m_disk) : nullptr; });
    const auto advice = diskText::adviceCard(m_disk.adviceBytes(now), m_disk.automationBrowsers().size());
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
    m_noMap->setText(map ? QString()
                         : QStringLiteral("The whole disk has not been measured yet: “Measure Again” maps where the "
                                          "space goes."));
    m_noMap->setVisible(!map);
    const DevSpaceStore& devSpace = m_disk.devSpace();
    const DiskWatch::Report& report = devSpace.diskReport();
    const std::optional<DiskWatch::Report> diskReport = report.measuredAt.isValid() ? std::optional(report)
                                                                                    : std::nullopt;
    for (TierLine* line : m_tiers) {
        const DevSpace::Tier tier = line->tier();
        line->show(
            FreePageText::tierDescription(tier, devSpace.devSpaceReport(), diskReport, devSpace.diskOffers(), now),
            storageAreas::tierBytes(tier, devSpace.devSpaceReport(), diskReport, devSpace.diskOffers(), now));
    }
}

} // namespace tavrin
