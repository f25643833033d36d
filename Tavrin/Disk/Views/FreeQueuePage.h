#pragma once
// The removal queue ("free:queue"): what runs, what waits, what was freed, skipped or put into
// the Trash, newest first; waiting jobs can be cancelled. The Trash card stands on top.
#include <QWidget>

namespace tavrin {

class DetailPage;
class FreeQueue;
class KitLabel;
class DiskStore;
class DevSpaceStore;

class FreeQueuePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeQueuePage)

public:
    FreeQueuePage(DevSpaceStore& devSpace, DiskStore& disk, QWidget* parent = nullptr);

private:
    void refresh();

    DevSpaceStore& m_devSpace;
    DetailPage* m_page;
    KitLabel* m_nothingYet;
};

} // namespace tavrin
