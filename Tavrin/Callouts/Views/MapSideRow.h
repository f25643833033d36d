#pragma once

// A line of the thought map's side column: a title (13 points, at most `titleLines` lines), a
// grey line below it and an optional grey count at the right, with a divider along the bottom;
// the whole line is one button.

#include <QAbstractButton>

namespace tavrin {

class MapSideRow final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapSideRow)

public:
    MapSideRow(const QString& title, const QString& detail, double detailPoints, int titleLines,
               const QString& count = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tavrin
