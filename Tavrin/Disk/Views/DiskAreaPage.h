#pragma once

// The page of one disk area ("disk:" and the area's raw text): what the area holds and what
// may be done there, the Trash for the personal folders, the swap in use for the system, the
// ways into the developer space for the developer tools, the area's offers to tick and free,
// and the area's largest folders as a tree that measures a folder's insides when it is opened.

#include "Tavrin/Disk/DiskArea.h"

#include <QWidget>

class QTreeView;

namespace tavrin {

class DetailPage;
class DiskStore;
class FolderTreeModel;
class FreePicker;
class KitLabel;
class PartSlot;
class StorageCard;
class WibbeltStore;

class DiskAreaPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskAreaPage)

public:
    DiskAreaPage(WibbeltStore& store, DiskStore& disk, DiskArea area, QWidget* parent = nullptr);

    FolderTreeModel& folders() const { return *m_folders; }
    QTreeView& tree() const { return *m_tree; }

private:
    void refresh();
    // The measurement's line alone: a running measurement's steps change nothing else here.
    void showProgress();
    void showOffers();
    void showMenu(const QPoint& at);
    QWidget* swapBlock();

    WibbeltStore& m_store;
    DiskStore& m_disk;
    DiskArea m_area;
    DetailPage* m_page;
    KitLabel* m_guidance;
    StorageCard* m_trash;
    KitLabel* m_swap;
    QWidget* m_swapBlock;
    FreePicker* m_picker;
    KitLabel* m_checking;
    QWidget* m_folderBlock;
    QTreeView* m_tree;
    FolderTreeModel* m_folders;
    QString m_shownMap;
};

} // namespace tavrin
