#pragma once

// An indeterminate progress indicator: a turning arc, only while it is visible.

#include <QTimer>
#include <QWidget>

namespace tavrin {

class BusySpinner final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusySpinner)
public:
    explicit BusySpinner(double side, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double m_side;
    int m_angle = 0;
    QTimer m_turn;
};

} // namespace tavrin
