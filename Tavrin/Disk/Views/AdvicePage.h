#pragma once

// The advice page ("advice"): why the disk keeps filling up — the swap in use, the automation
// browsers agents left running (stopped only after a confirmation that lists them), the folders
// that grew since the previous map — read afresh each time the page comes on screen; and the
// recommended clean-up as a ticked package in the free picker, which asks before it queues.

#include "Tavrin/Disk/StorageAdvice.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tavrin {

class DetailPage;
class DiskStore;
class FreePicker;
class KitLabel;
class PartSlot;
class WibbeltStore;

class AdvicePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdvicePage)

public:
    AdvicePage(WibbeltStore& store, DiskStore& disk, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // The measurement's line alone: a running measurement's steps change nothing else here.
    void showProgress();
    // The package's words: what of it is ticked.
    void showPackage();
    QWidget* buildCauses();
    std::vector<StorageAdvice::Browser> browsersOf(const std::vector<qint32>& pids) const;
    void confirmStop(const std::vector<qint32>& pids);

    WibbeltStore& m_store;
    DiskStore& m_disk;
    DetailPage* m_page;
    PartSlot* m_causes;
    PartSlot* m_heading;
    KitLabel* m_package;
    FreePicker* m_picker;
    QWidget* m_remainder;
    KitLabel* m_remainderText;
};

} // namespace tavrin
