/*
 * Keeps a picker supplied with the lines of one fixed selection and writes the title, meta line
 * and waiting text around it. The constructor builds the widgets once, along with explanations
 * that depend on the selection alone. After that, signals from the disk store, the volume watch
 * and the developer-space store run `refresh`, which reads the current reports anew and passes
 * fresh lines to the same picker. Progress steps take the shorter way through `showProgress` and
 * leave the lines alone.
 */
#include "Tavrin/Disk/Views/FreePickPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/Views/FreePicker.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QVBoxLayout>

namespace tavrin {
namespace {

// A report without a valid time of measurement counts as none, so callers can tell "not measured"
// from "measured and empty".
std::optional<DiskWatch::Report> reportOf(const DevSpaceStore& devSpace)
{
    const DiskWatch::Report& report = devSpace.diskReport();
    return report.measuredAt.isValid() ? std::optional(report) : std::nullopt;
}

} // namespace

FreePickPage::FreePickPage(WibbeltStore& store, DiskStore& disk, Selection selection, QWidget* parent)
    : QWidget(parent),
      m_disk(disk),
      m_selection(selection),
      m_waiting(prose(QString())),
      m_picker(new FreePicker(disk.devSpace(), store.desktop(), false))
{
    setObjectName(QStringLiteral("freePickPage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_waiting);
    column->addWidget(m_picker);
    if (const auto* kind = std::get_if<DevSpace::Kind>(&m_selection))
        column->addWidget(prose(PlatformText::shown(FreePageText::devSpaceExplanation(*kind)) + u' '
                                + FreePageText::devSpaceFloor()));
    if (std::holds_alternative<Leftovers>(m_selection))
        column->addWidget(
            prose(QStringLiteral("Git ignores these folders; the next build or install creates them again. The "
                                 "project itself stays untouched. ")
                  + FreePageText::leftoversFloor()));
    // Title and meta line start out empty; the `refresh` that ends the constructor fills them
    // before the page is used.
    m_page = new DetailPage(QString(), QString(), std::nullopt, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&disk, &DiskStore::mapChanged, this, &FreePickPage::refresh);
    connect(&disk.volumeWatch(), &VolumeWatch::changed, this, &FreePickPage::refresh);
    // The three signals have the same signature, so one loop over member pointers can connect
    // them.
    for (const auto signal :
         {&DevSpaceStore::offersChanged, &DevSpaceStore::devSpaceChanged, &DevSpaceStore::diskReportChanged})
        connect(&disk.devSpace(), signal, this, &FreePickPage::refresh);
    connect(&disk, &DiskStore::progressChanged, this, &FreePickPage::showProgress);
    refresh();
}

void FreePickPage::showProgress()
{
    m_page->setWhen(m_disk.storageMeasureLine(m_disk.now()));
}

// Safe to run as often as signals come, since it replaces texts and lines but no widgets. One
// `now` serves the whole pass, so the lines and their totals are judged at the same moment.
void FreePickPage::refresh()
{
    const QDateTime now = m_disk.now();
    const DevSpaceStore& devSpace = m_disk.devSpace();
    const std::optional<DevSpace::Report>& items = devSpace.devSpaceReport();
    const std::optional<DiskWatch::Report> report = reportOf(devSpace);
    showProgress();
    if (const auto* kind = std::get_if<DevSpace::Kind>(&m_selection)) {
        {
            m_page->setTitle(PlatformText::shown(FreePageText::devSpaceTitle(*kind)));
            m_page->setMeta(FreePageText::devSpaceMeta(items, *kind, now));
            m_waiting->setText(devSpace.devSpaceMeasuring() ? QStringLiteral("Measuring \u2026")
                                                            : QStringLiteral("Not measured yet."));
            // Hinges on the report's presence, not its content: a report without items of this
            // kind hides the waiting text.
            m_waiting->setVisible(!items);
            m_picker->setLines(FreePageText::devSpaceLines(items, *kind));
        }
    } else if (const auto* tier = std::get_if<DevSpace::Tier>(&m_selection)) {
        {
            const FreePick lines = FreePageText::tierLines(*tier, items, report, devSpace.diskOffers(), now);
            m_page->setTitle(FreePick::tierTitle(*tier));
            m_page->setMeta(FreePageText::tierMeta(
                storageAreas::tierBytes(*tier, items, report, devSpace.diskOffers(), now), lines));
            // The tier page has no waiting text; with nothing measured it shows what the lines and
            // the total yield.
            m_waiting->hide();
            m_picker->setLines(lines);
        }
    } else {
        {
            FreePick lines;
            lines.leftovers = FreePageText::leftoverProjects(report);
            m_page->setTitle(QStringLiteral("Build Leftovers of Dormant Projects"));
            m_page->setMeta(FreePageText::leftoversMeta(report));
            m_waiting->setText(m_disk.storageMeasuring()
                                   ? QStringLiteral("Measuring \u2026")
                                   : QStringLiteral("No build leftovers found in dormant projects."));
            // The emptiness has to be read before the lines are moved into the picker in the next
            // step; afterwards they are no longer reliable.
            m_waiting->setVisible(lines.leftovers.empty());
            m_picker->setLines(std::move(lines));
        }
    }
}

} // namespace tavrin
