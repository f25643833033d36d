#pragma once

// The bar above the free picker's lines while some are ticked: a row, 10 apart and padded 10
// across and 7 down, on a rounded patch of the primary colour at 7 %.

#include <QWidget>

class QHBoxLayout;

namespace tavrin {

class FreeSummaryBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeSummaryBar)
public:
    explicit FreeSummaryBar(QWidget* parent = nullptr);

    // Appends a widget to the row; a stretch of 1 takes the width the others leave.
    void add(QWidget* widget, int stretch = 0);

    static constexpr double radius = 8;
    static constexpr double fillOpacity = 0.07;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
};

} // namespace tavrin
