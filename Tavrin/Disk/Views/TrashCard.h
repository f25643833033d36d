#pragma once
// The card that offers to empty a Trash holding a lot: it shows and hides itself as the
// Trash's size and the disk map change.
#include <QWidget>

namespace tavrin {

class DiskStore;
class StorageCard;

class TrashCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrashCard)

public:
    explicit TrashCard(DiskStore& disk, QWidget* parent = nullptr);

private:
    void refresh();

    DiskStore& m_disk;
    StorageCard* m_card;
};

} // namespace tavrin
