#pragma once

// A small rounded patch of colour around a row of texts: module and stack chips, tag capsules.
// A radius of half the height or more draws a capsule.

#include <QColor>
#include <QMargins>
#include <QWidget>

class QHBoxLayout;

namespace tavrin {

class ReportChip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportChip)
public:
    ReportChip(const QMargins& padding, double radius, const QColor& fill, QWidget* parent = nullptr);

    // Appends a widget to the chip's row (3 points apart).
    void add(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row;
    double m_radius;
    QColor m_fill;
};

} // namespace tavrin
