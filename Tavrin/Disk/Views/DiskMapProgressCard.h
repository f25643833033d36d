#pragma once

// The card that tells of a whole-disk measurement under way: how long it runs, how long the
// last one took, an estimated bar that stops at 95 %, which step runs, and whether the map
// below is the last one. It ticks once a second while it lives.

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace tavrin {

class DiskStore;
class KitLabel;

class DiskMapProgressCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskMapProgressCard)

public:
    explicit DiskMapProgressCard(DiskStore& disk, QWidget* parent = nullptr);

    // Reads the store again (the timer calls it every second).
    void refresh();

    QString timeText() const;
    const QProgressBar& bar() const { return *m_bar; }
    QString stepLine() const;

private:
    DiskStore& m_disk;
    KitLabel* m_time;
    QProgressBar* m_bar;
    std::vector<KitLabel*> m_steps;
    KitLabel* m_explanation;
    QTimer* m_timer;
};

} // namespace tavrin
