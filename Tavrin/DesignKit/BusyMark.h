#pragma once

// The mark of work under way, without a measure of how far it is: a ring with a turning arc
// (beside a button or a line of a panel) or a narrow bar with a sliding stretch (in a bar of
// the project list). It moves only while it is visible.

#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QPainter;

namespace tavrin {

class BusyMark final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyMark)
public:
    enum class Look { ring, bar };

    // A ring `side` wide.
    static BusyMark* ring(double side, QWidget* parent = nullptr);
    // A bar of `size`.
    static BusyMark* bar(QSize size, QWidget* parent = nullptr);
    // The bars of the project list.
    static constexpr QSize listBar{40, 6};

    Look look() const { return m_look; }
    // How far the movement has come, 0…1; advances one step per tick while visible.
    double phase() const { return m_step / double(steps); }
    bool moving() const { return m_tick.isActive(); }

    QSize sizeHint() const override;

    // The ring inside `frame` at `phase` (0…1), in the colours of `palette`: the mark of a list
    // row whose work is under way draws the same ring.
    static void paintRing(QPainter& painter, const QRectF& frame, double phase, const QPalette& palette);
    // The phase a list's ring shows at `elapsed` since any fixed start, one step per tick.
    static double phaseAt(std::chrono::milliseconds elapsed);
    // How often a moving mark steps on.
    static constexpr std::chrono::milliseconds tick{80};

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BusyMark(Look look, QSizeF size, QWidget* parent);
    void paintBar(QPainter& painter) const;

    static constexpr int steps = 12;

    Look m_look;
    QSizeF m_size;
    int m_step = 0;
    QTimer m_tick;
};

} // namespace tavrin
