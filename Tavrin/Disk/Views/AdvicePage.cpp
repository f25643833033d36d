/*
 * Shows why the disk fills up and what could be cleaned, by reading the stores afresh whenever one
 * of them signals a change. The constructor builds the fixed frame once and connects the signals;
 * refresh then fills in the texts, hands the recommended works to the picker and swaps the causes
 * block through a keyed slot. Coming on screen asks for new swap and browser figures, which arrive
 * through a change signal and so lead back to refresh. Stopping browsers runs from a button in the
 * causes block through a question to the disk store's extras.
 */
#include "Tavrin/Disk/Views/AdvicePage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/BrowserStopQuestion.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/FreePick.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/Views/FreePicker.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Formatters.h"
#include "common/Locations.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"
#include "common/Text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {
namespace {

// The row is returned without a parent; the layout the caller adds it to takes it over. The name
// gets the stretch, so the values line up at the right edge.
QWidget* line(const QString& left, const QString& right, const QString& objectName = {})
{
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 3, 0, 3);
    auto* name = new KitLabel(left);
    name->points(12);
    auto* value = new KitLabel(right);
    value->points(12, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    layout->addWidget(name, 1);
    layout->addWidget(value);
    return row;
}

} // namespace

AdvicePage::AdvicePage(WibbeltStore& store, DiskStore& disk, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_disk(disk),
      m_causes(new PartSlot),
      m_heading(new PartSlot),
      m_package(new KitLabel),
      m_picker(new FreePicker(disk.devSpace(), store.desktop(), true)),
      m_remainder(new QWidget),
      m_remainderText(new KitLabel)
{
    setObjectName(QStringLiteral("advicePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_causes);
    auto* package = new QVBoxLayout;
    package->setSpacing(8);
    package->addWidget(m_heading);
    m_package->points(14).tone(KitLabel::Tone::primary, 0.85).wrapping();
    package->addWidget(m_package);
    package->addWidget(m_picker);
    // This layout sits on a widget of its own, so that refresh can hide the text and its link
    // together.
    auto* remainder = new QHBoxLayout(m_remainder);
    remainder->setContentsMargins(0, 0, 0, 0);
    remainder->setSpacing(6);
    m_remainderText->points(12).tone(KitLabel::Tone::secondary).wrapping();
    remainder->addWidget(m_remainderText, 1);
    auto* view = new LinkButton(QStringLiteral("View \u203A"), 12);
    // The link opens the same tier that refresh sums up for the remainder text.
    connect(view, &LinkButton::clicked, this,
            [this] { m_store.setMainSelection(QStringLiteral("tier:wahrscheinlich")); });
    remainder->addWidget(view);
    package->addWidget(m_remainder);
    // The package layout has no widget until it is added here; Qt then gives the labels and the
    // picker placed in it their parent.
    column->addLayout(package);
    auto* closing = new KitLabel(QStringLiteral("None of this runs on its own. Tavrin puts the package together, you "
                                                "decide; right before deleting, it checks every item once more."));
    closing->points(14).wrapping();
    column->addWidget(closing);
    // Made once the content is complete, as it wraps it. showProgress and refresh both write to
    // m_page, so the first refresh has to come after this.
    m_page = new DetailPage(QString(), QStringLiteral("Recommended Cleanup"),
                            QStringLiteral("Nothing to recommend right now"), content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&disk, &DiskStore::mapChanged, this, &AdvicePage::refresh);
    connect(&disk.volumeWatch(), &VolumeWatch::changed, this, &AdvicePage::refresh);
    connect(&disk.extras(), &AdviceExtras::changed, this, &AdvicePage::refresh);
    // The loop works because the three signals share one signature, which gives their member
    // pointers one type.
    for (const auto signal :
         {&DevSpaceStore::offersChanged, &DevSpaceStore::devSpaceChanged, &DevSpaceStore::diskReportChanged})
        connect(&disk.devSpace(), signal, this, &AdvicePage::refresh);
    connect(&disk.devSpace().freeQueue(), &FreeQueue::jobsChanged, this, &AdvicePage::refresh);
    // Progress steps go to the short update, so a running measurement does not recompute the
    // recommendation at each step.
    connect(&disk, &DiskStore::progressChanged, this, &AdvicePage::showProgress);
    connect(m_picker, &FreePicker::changed, this, &AdvicePage::showPackage);
    refresh();
}

void AdvicePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt also sends a show event when a minimised window is restored, so the figures are asked for
    // again then too. The page shows the previous ones until AdviceExtras::changed arrives.
    m_disk.refreshAdviceExtras();
}

void AdvicePage::showProgress()
{
    m_page->setWhen((m_disk.storageMeasuring() ? statusText::waitingMark() + u' ' : QString())
                    + m_disk.storageMeasureLine(m_store.now()));
}

void AdvicePage::showPackage()
{
    // Reads the ticks from the picker rather than from the works, so the words describe the user's
    // choice. It runs when a tick changes and at each refresh.
    const auto [ticked, lines] = m_picker->ticks();
    m_package->setText(PlatformText::shown(FreePageText::packageText(ticked, lines, m_disk.storageMeasuring())));
}

void AdvicePage::refresh()
{
    // One time serves the works, their bytes and the remainder, so that all three judge an item's
    // age at the same moment.
    const QDateTime now = m_store.now();
    showProgress();
    const std::vector<FreeWork> works = m_disk.adviceWorks(now);
    const qint64 bytes = m_disk.adviceBytes(now);
    m_page->setMeta(works.empty() ? QStringLiteral("Nothing to recommend right now")
                                  : diskText::bytes(bytes) + QStringLiteral(" in ")
                            + text::counted(qint64(works.size()), QStringLiteral("item"), QStringLiteral("items"))
                            + QStringLiteral(" \u00B7 only dormant things and what comes back on its own"));
    const bool measuring = m_disk.storageMeasuring();
    // The slot's key has two values, so the heading changes when a measurement starts or ends.
    // While one runs, the heading has no button, and a second one cannot be started from here.
    m_heading->put(measuring ? QStringLiteral("measuring") : QStringLiteral("idle"), [this, measuring] {
        return measuring ? new PageHeading(QStringLiteral("The package"))
                         : new PageHeading(QStringLiteral("The package"), QStringLiteral("Measure Again"),
                                           [this] { m_disk.measureStorage(); });
    });
    // The picker keeps its ticks while the recommendation changes; the package's words follow them.
    m_picker->setLines(FreePick::of(works));
    // The picker gets its lines first, even when there are none, and showPackage comes after that
    // because it reads the picker's ticks.
    m_picker->setVisible(!works.empty());
    showPackage();
    const DevSpaceStore& devSpace = m_disk.devSpace();
    const DiskWatch::Report& report = devSpace.diskReport();
    // The whole tier less what the package already holds of it: 12 GB probably unneeded with 4 GB
    // of that in the package leaves 8 GB. tierBytes adds build leftovers for kannWeg alone, so
    // this figure comes from the developer space and the offers.
    const qint64 remainder = storageAreas::tierBytes(DevSpace::Tier::wahrscheinlich, devSpace.devSpaceReport(),
                                                     report.measuredAt.isValid() ? std::optional(report) : std::nullopt,
                                                     devSpace.diskOffers(), now)
        - FreePick::bytesIn(works, DevSpace::Tier::wahrscheinlich);
    m_remainderText->setText(QStringLiteral("Not in the package: ") + diskText::bytes(remainder)
                             + QStringLiteral(" probably unneeded \u2014 models, Node versions, Android images, "
                                              "regular emulators. You decide those yourself."));
    // Hides the line at zero, and also when the package holds more of the tier than the sum found.
    m_remainder->setVisible(remainder >= 1);
    // The causes are built again only when what they show changes.
    QStringList key{QString::number(m_disk.extras().swapBytes() > 2'000'000'000 ? m_disk.extras().swapBytes() : 0)};
    // Swap at or below 2 GB enters the key as 0, so its changes down there rebuild nothing. A
    // browser adds its id, with an "s" while it is being stopped: 3 GB of swap and browser 4711
    // stopping give "3000000000|4711s". The mark makes the block rebuild, which is how the stop
    // button gets disabled.
    for (const auto& browser : m_disk.extras().browsers())
        key << QString::number(browser.pid)
                + (m_disk.extras().stopping().contains(QStringLiteral("browser-") + QString::number(browser.pid))
                       ? QStringLiteral("s")
                       : QString());
    // Path and size change together identify a grown folder, so a new map that alters either one
    // rebuilds the block.
    for (const auto& growth : m_disk.diskGrowth())
        key << growth.path + QString::number(growth.delta);
    m_causes->put(key.join(u'|'), [this] { return buildCauses(); });
}

// Returns null when there is no cause to show. The swap limit has to match the one in refresh:
// with a lower limit here, swap between the two would still have the key 0, and its section would
// not appear when it should.
QWidget* AdvicePage::buildCauses()
{
    const qint64 swap = m_disk.extras().swapBytes();
    const auto& browsers = m_disk.extras().browsers();
    // A local copy, so that cutting it to the first six leaves alone what refresh reads for the
    // key.
    auto growth = m_disk.diskGrowth();
    if (growth.size() > 6)
        growth.resize(6);
    if (swap <= 2'000'000'000 && browsers.empty() && growth.empty())
        return nullptr;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("adviceCauses"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new PageHeading(QStringLiteral("Why space keeps running low")));
    if (swap > 2'000'000'000) {
        auto* title = new KitLabel(QStringLiteral("Swap uses ") + diskText::bytes(swap));
        title->points(13, QFont::DemiBold);
        auto* why = new KitLabel(QStringLiteral("Memory that Linux writes to disk. It only shrinks when programs "
                                                "holding a lot of memory quit — emulators, old agent sessions, "
                                                "Docker, left-behind browsers."));
        why->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(title);
        column->addWidget(why);
        auto* who = new LinkButton(QStringLiteral("Who Is Using It? ›"));
        connect(who, &QPushButton::clicked, this, [this] { m_store.setMainSelection(QStringLiteral("mac:memory")); });
        column->addWidget(who, 0, Qt::AlignLeft);
    }
    if (!browsers.empty()) {
        qint64 memory = 0;
        std::vector<qint32> pids;
        bool stopping = false;
        // One pass gathers the total memory, the ids for the question and whether a stop is under
        // way. A single browser being stopped disables the button for all of them. The "browser-"
        // key has to be spelled as in refresh.
        for (const auto& browser : browsers) {
            memory += browser.memory;
            pids.push_back(browser.pid);
            stopping = stopping
                || m_disk.extras().stopping().contains(QStringLiteral("browser-") + QString::number(browser.pid));
        }
        auto* head = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        auto* title = new KitLabel(diskText::browsersHeading(browsers.size()));
        title->points(13, QFont::DemiBold);
        auto* why = new KitLabel(QStringLiteral("Started by agents and never closed — ") + diskText::bytes(memory)
                                 + QStringLiteral(" of memory."));
        why->points(12).tone(KitLabel::Tone::secondary).wrapping();
        texts->addWidget(title);
        texts->addWidget(why);
        head->addLayout(texts, 1);
        auto* all = new QPushButton(browsers.size() == 1 ? QStringLiteral("Stop…") : QStringLiteral("Stop All…"));
        all->setObjectName(QStringLiteral("stopBrowsers"));
        all->setEnabled(!stopping);
        // The ids are captured by value, since the click comes long after this function has
        // returned.
        connect(all, &QPushButton::clicked, this, [this, pids] { confirmStop(pids); });
        head->addWidget(all, 0, Qt::AlignVCenter);
        column->addLayout(head);
        for (const auto& browser : browsers)
            column->addWidget(line(browser.owner + QStringLiteral(" · started ")
                                       + formatters::relativeNamed(browser.started, m_store.now()),
                                   diskText::bytes(browser.memory), QStringLiteral("browserRow")));
    }
    // The heading names the age of the previous map, so without that map the section is left out.
    if (!growth.empty() && m_disk.diskMapPrevious()) {
        auto* title = new KitLabel(QStringLiteral("Grown since the last measurement (")
                                   + formatters::relativeNamed(m_disk.diskMapPrevious()->measuredAt, m_store.now())
                                   + u')');
        title->points(13, QFont::DemiBold);
        column->addWidget(title);
        const QString home = locations::homeDir();
        for (const auto& grown : growth)
            column->addWidget(
                line(StorageAdvice::label(grown.path, home) + QStringLiteral("  ") + diskArea::title(grown.area, false),
                     u'+' + diskText::bytes(grown.delta), QStringLiteral("growthRow")));
    }
    return block;
}

// The browsers of `pids` the advice still lists: one may have ended while the question was open.
std::vector<StorageAdvice::Browser> AdvicePage::browsersOf(const std::vector<qint32>& pids) const
{
    // Walks the advice's list rather than the ids, so the result keeps that list's order and an id
    // given twice yields one browser. Ids 10 and 20 with just 20 still listed give one entry; none
    // listed gives an empty result.
    std::vector<StorageAdvice::Browser> chosen;
    for (const auto& browser : m_disk.extras().browsers())
        if (std::find(pids.begin(), pids.end(), browser.pid) != pids.end())
            chosen.push_back(browser);
    return chosen;
}

void AdvicePage::confirmStop(const std::vector<qint32>& pids)
{
    // The ids are looked up here for the question and again once it is confirmed. If no question
    // can be formed, nothing is asked and nothing is stopped.
    const std::optional<BrowserStopQuestion> asked = BrowserStopQuestion::of(browsersOf(pids), m_store.now());
    if (!asked)
        return;
    Confirmation::Question question{asked->question, asked->message, asked->confirm};
    question.cancelByDefault = true;
    // Passes whole browser records on, not bare ids: the start time in them lets
    // StorageAdvice::mayStop tell a browser from a later process under the same id.
    Confirmation::askThen(*this, question, [this, pids] { m_disk.extras().stopBrowsers(browsersOf(pids)); });
}

} // namespace tavrin
