/*
 * Builds one column of blocks for a disk area, then shows, hides and fills them from the store's
 * state. The constructor creates the blocks, some of them only for certain areas, and connects the
 * signals; refresh decides what is visible and runs again when the map, the extras, the volumes or
 * the developer space change. Progress steps go to showProgress alone. The folder tree is fed from
 * refresh too, but keeps its content until the key of the shown map changes.
 */
#include "Tavrin/Disk/Views/DiskAreaPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "Tavrin/Disk/FreePick.h"
#include "Tavrin/Disk/Views/DevSpaceLinks.h"
#include "Tavrin/Disk/Views/EmptyTrash.h"
#include "Tavrin/Disk/Views/FolderTreeModel.h"
#include "Tavrin/Disk/Views/FreePicker.h"
#include "Tavrin/Disk/Views/ProjectLinks.h"
#include "Tavrin/Disk/Views/StorageCard.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tavrin {

// The plain widgets made here have no parent yet; adding them to a layout hands them to that
// layout's widget, so Qt deletes them with the page. m_page and m_swapBlock are not in this list:
// the body sets them, and has to do so before the first refresh uses them.
DiskAreaPage::DiskAreaPage(WibbeltStore& store, DiskStore& disk, DiskArea area, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_disk(disk),
      m_area(area),
      m_guidance(new KitLabel),
      m_trash(new StorageCard(QStringLiteral("trashCard"), QStringLiteral("trash"))),
      m_swap(new KitLabel),
      m_picker(new FreePicker(disk.devSpace(), store.desktop(), false)),
      m_checking(new KitLabel(QStringLiteral("Checking what can go …"))),
      m_folderBlock(new QWidget),
      m_tree(new QTreeView),
      m_folders(new FolderTreeModel(disk, area, this))
{
    setObjectName(QStringLiteral("diskAreaPage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_guidance->points(13).tone(KitLabel::Tone::secondary).wrapping();
    column->addWidget(m_guidance);
    if (const std::optional<QString> text = FreePageText::areaFloor(area)) {
        auto* floor = new KitLabel(*text);
        floor->points(12).tone(KitLabel::Tone::secondary).wrapping();
        column->addWidget(floor);
    }
    column->addWidget(m_trash);
    connect(&m_trash->button(), &QPushButton::clicked, this, [this] { emptyTrash::ask(*this, m_disk); });
    m_swapBlock = swapBlock();
    column->addWidget(m_swapBlock);
    // The area is fixed for the page's life, so a block that belongs to one area is built or left
    // out here. Blocks that depend on measured values are built for every area and hidden by
    // refresh.
    if (area == DiskArea::werkzeuge) {
        column->addWidget(new PageHeading(QStringLiteral("Developer space")));
        column->addWidget(new DevSpaceLinks(store, disk));
    }
    column->addWidget(m_picker);
    m_checking->points(12).tone(KitLabel::Tone::secondary);
    column->addWidget(m_checking);
    if (area == DiskArea::projekte) {
        column->addWidget(new PageHeading(QStringLiteral("Projects")));
        column->addWidget(new ProjectLinks(store, disk));
    }

    auto* folderColumn = new QVBoxLayout(m_folderBlock);
    folderColumn->setContentsMargins(0, 0, 0, 0);
    folderColumn->setSpacing(4);
    folderColumn->addWidget(new PageHeading(QStringLiteral("Folders")));
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setModel(m_folders);
    m_tree->setUniformRowHeights(true);
    m_tree->setMinimumHeight(320);
    // The name and the note share what the size leaves, so that at the window's smallest width
    // the size still shows whole beside a name.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(FolderTreeModel::NameColumn, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(FolderTreeModel::SizeColumn, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(FolderTreeModel::NoteColumn, QHeaderView::Stretch);
    // With this policy the tree emits customContextMenuRequested; under the default policy
    // showMenu would not be called.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeView::customContextMenuRequested, this, &DiskAreaPage::showMenu);
    folderColumn->addWidget(m_tree);
    column->addWidget(m_folderBlock);

    m_page = new DetailPage(QString(), disk.diskAreaTitle(area), std::nullopt, content, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    connect(&disk, &DiskStore::mapChanged, this, &DiskAreaPage::refresh);
    connect(&disk.extras(), &AdviceExtras::changed, this, &DiskAreaPage::refresh);
    connect(&disk.volumeWatch(), &VolumeWatch::changed, this, &DiskAreaPage::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::offersChanged, this, &DiskAreaPage::refresh);
    connect(&disk.devSpace(), &DevSpaceStore::devSpaceChanged, this, &DiskAreaPage::refresh);
    connect(&disk, &DiskStore::progressChanged, this, &DiskAreaPage::showProgress);
    refresh();
}

// What swap uses, what shrinks it, and the memory page that names who uses it.
QWidget* DiskAreaPage::swapBlock()
{
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_swap->points(13, QFont::DemiBold).wrapping();
    texts->addWidget(m_swap);
    auto* note = new KitLabel(QStringLiteral("It shrinks when memory-hungry programs quit, or with a restart."));
    note->points(12).tone(KitLabel::Tone::secondary).wrapping();
    texts->addWidget(note);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto* link = new LinkButton(QStringLiteral("Who Is Using It? ›"));
    connect(link, &QPushButton::clicked, this, [this] { m_store.setMainSelection(QStringLiteral("mac:memory")); });
    row->addWidget(link, 0, Qt::AlignTop);
    return block;
}

void DiskAreaPage::showProgress()
{
    m_page->setWhen((m_disk.storageMeasuring() ? QStringLiteral("⟳ ") : QString())
                    + m_disk.storageMeasureLine(m_store.now()));
}

void DiskAreaPage::refresh()
{
    const auto& map = m_disk.diskMap();
    const QDateTime now = m_store.now();
    showProgress();
    m_page->setTitle(m_disk.diskAreaTitle(m_area));
    const qint64 safe = diskText::areaFigures(m_area, m_disk.devSpace().diskOffers()).safeBytes;
    m_page->setMeta(map ? std::optional(diskText::pageMeta(m_area, map->bytes(m_area), safe)) : std::nullopt);
    const QString snapshots = m_area == DiskArea::unsichtbar ? LocalSnapshots::note(m_disk.extras().localSnapshots())
                                                             : QString();
    m_guidance->setText(
        PlatformText::shown(diskText::guidance(m_area, map.has_value(), map && map->fullAccess) + snapshots));
    // Only this area can have a Trash card, and trashCard may still give nothing. The card then
    // keeps its former texts, but is hidden.
    const auto trash = m_area == DiskArea::geschuetzt
        ? diskText::trashCard(m_disk.extras().trashBytes(), map && map->fullAccess, 1)
        : std::nullopt;
    if (trash)
        m_trash->setTexts(trash->title, trash->subtitle, trash->button);
    m_trash->setVisible(trash.has_value());
    // The limit is strict and in decimal bytes: 2,000,000,000 keeps the block hidden,
    // 2,000,000,001 shows it. The text is set either way, so it is current when the block appears.
    const bool swap = m_area == DiskArea::system && m_disk.extras().swapBytes() > 2'000'000'000;
    m_swap->setText(QStringLiteral("Swap uses ") + diskText::bytes(m_disk.extras().swapBytes()));
    m_swapBlock->setVisible(swap);
    showOffers();
    const auto entries = map ? map->entries(m_area) : std::vector<DiskMapEntry>();
    m_folderBlock->setVisible(!entries.empty());
    // The tree is built again only for another map, so that what is open stays open.
    const QString shown = map ? map->measuredAt.toString(Qt::ISODateWithMs) + QString::number(entries.size())
                              : QString();
    // The key joins the time of measuring, to the millisecond, with the number of entries. It is
    // empty without a map, as m_shownMap is at first, so a page opened before there is a map skips
    // this step. When a map goes away the key differs, and the tree gets an empty top.
    if (shown != m_shownMap) {
        m_shownMap = shown;
        m_folders->setTop(entries);
        // Facts are asked for at most 40 entries: of 55 the first 40, of 12 all 12. The minimum
        // also keeps the end iterator inside the vector.
        std::vector<DiskMapEntry> first(entries.begin(),
                                        entries.begin() + std::min<std::ptrdiff_t>(40, entries.size()));
        m_disk.lookups().loadFacts(first);
    }
}

// The area's offers to tick and free, and while the offers are being found, that they are.
void DiskAreaPage::showOffers()
{
    const DevSpaceStore& devSpace = m_disk.devSpace();
    const QString raw = diskArea::toString(m_area);
    std::vector<FreeWork> works;
    for (const DiskOffer& offer : devSpace.diskOffers())
        if (offer.area == raw)
            works.push_back(FreeWork::disk(offer));
    m_picker->setLines(FreePick::of(works));
    m_picker->setVisible(!works.empty());
    // This does not depend on the offers found so far: while a scan runs, the label can stand
    // below a filled picker.
    m_checking->setVisible(devSpace.offerScanRunning() && m_area != DiskArea::geschuetzt
                           && m_area != DiskArea::unsichtbar);
}

void DiskAreaPage::showMenu(const QPoint& at)
{
    // The position is in the viewport's coordinates, which indexAt expects; for the same reason
    // the menu is placed through the viewport's mapToGlobal and not the tree's.
    const QModelIndex index = m_tree->indexAt(at);
    const QString path = index.data(FolderTreeModel::PathRole).toString();
    // A click below the last row gives an invalid index, whose data is an empty string. That, and
    // a row without an absolute path, gets no menu.
    if (!path.startsWith(u'/'))
        return;
    QMenu menu(this);
    menu.addAction(PlatformText::onControl(PlatformText::shown(QStringLiteral("Show in Finder"))),
                   [this, path] { m_store.desktop().showFile(path); });
    // The model has to allow it, and the folder must not be among those already being trashed, so
    // that it is not offered a second time meanwhile.
    if (index.data(FolderTreeModel::MayTrashRole).toBool() && !m_disk.trashing().contains(path)) {
        const qint64 bytes = index.data(FolderTreeModel::BytesRole).toLongLong();
        // Path and size are captured as copies, so the action does not need the index, which may
        // no longer hold if the model changes while the menu is open.
        menu.addAction(QStringLiteral("Move to Trash…"), [this, path, bytes] {
            const QString name = path.section(u'/', -1);
            Confirmation::askThen(
                *this,
                {QStringLiteral("Free up “") + name + QStringLiteral("”?"),
                 QStringLiteral("The folder goes to the Trash. A program that needs it may start fresh or stop "
                                "working: put it back from the Trash in that case."),
                 QStringLiteral("Free Up ") + diskText::bytes(bytes), QStringLiteral("Cancel"), true},
                [this, path, bytes] {
                    // The call sits in the callback handed to askThen, so choosing the menu entry
                    // does not trash the folder by itself.
                    m_disk.trashFolder({path, bytes}, m_area);
                });
        });
    }
    // exec returns only when the menu has closed, which is what lets the menu live on the stack.
    menu.exec(m_tree->viewport()->mapToGlobal(at));
}

} // namespace tavrin
