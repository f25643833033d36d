#pragma once

// The advice page ("advice"): why the disk keeps filling up — the swap in use, the automation
// browsers agents left running (each stopped only after its own confirmation), the folders
// that grew since the previous map — read afresh each time the page comes on screen; and the
// recommended clean-up, which goes to the removal queue once the user agreed.

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace tavrin {

class DetailPage;
class DiskStore;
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
    QWidget* buildCauses();
    void askToFree();
    void confirmStop(const QString& question, const std::vector<qint32>& pids);

    WibbeltStore& m_store;
    DiskStore& m_disk;
    DetailPage* m_page;
    PartSlot* m_causes;
    KitLabel* m_package;
    QPushButton* m_free;
};

} // namespace tavrin
