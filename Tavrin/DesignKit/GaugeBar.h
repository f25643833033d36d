#pragma once

// A thin bar of how full something is: a quiet capsule over the whole width and, on it, a
// tinted capsule as wide as the share (clamped to 0…1; a share that is not a number draws none).

#include <QColor>
#include <QWidget>

namespace tavrin {

class GaugeBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GaugeBar)
public:
    GaugeBar(double share, const QColor& tint, int height, QWidget* parent = nullptr);

    void setShare(double share);

    // The width of the tinted capsule within `fullWidth`.
    static double filledWidth(double share, double fullWidth);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    QColor m_tint;
    int m_height;
};

} // namespace tavrin
