#pragma once

// The page of one volume ("vol:" and its name): how full it is and with what (the disk map's
// treemap and its areas), the card of a measurement under way, the advice and Trash cards,
// the removal queue's newest jobs with what was freed today, and the button that measures again.
// "vol:" without a name is the disk map's own volume, the first the watch reads (the home
// folder's): where the help shows the map on any machine.

#include <QWidget>

#include <vector>

namespace tavrin {

class DetailPage;
class DiskAreaList;
class DiskStore;
class DiskTreemap;
class KitLabel;
class PartSlot;
class StackedBar;
class StorageCard;
class TierLine;
class WibbeltStore;

class VolumePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumePage)

public:
    VolumePage(WibbeltStore& store, DiskStore& disk, QString name, QWidget* parent = nullptr);

    DiskTreemap& treemap() const { return *m_treemap; }

private:
    void refresh();
    // The measurement's line alone: a running measurement's steps change nothing else here.
    void showProgress();
    // The "Free up" block: its heading, the queue box and today's total.
    QWidget* queueBlock();
    void refreshQueue();

    WibbeltStore& m_store;
    DiskStore& m_disk;
    QString m_name;
    DetailPage* m_page;
    PartSlot* m_progress;
    StorageCard* m_advice;
    DiskTreemap* m_treemap;
    StackedBar* m_bar;
    DiskAreaList* m_areas;
    KitLabel* m_noMap;
    std::vector<TierLine*> m_tiers;
    KitLabel* m_leftovers;
    QWidget* m_leftoversLink;
    PartSlot* m_queueHeading;
    QWidget* m_queueLines;
    KitLabel* m_queueEmpty;
    KitLabel* m_freedToday;
};

} // namespace tavrin
