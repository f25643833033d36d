#pragma once

// The free picker's lines: a list of ticks, not of choices. A click on a line, or Space on the
// current one, reports the line's route; nothing is ever selected, so the arrow keys only move
// along the lines and a second click on the same line unticks it. A click on one of a line's
// buttons is the button's alone.

#include "Tavrin/DesignKit/RowListView.h"

#include <QPersistentModelIndex>

namespace tavrin {

class FreePickList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreePickList)
public:
    explicit FreePickList(QWidget* parent = nullptr);
    ~FreePickList() override;

Q_SIGNALS:
    // The user tapped a line with a route.
    void lineTapped(const QString& route);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The line under `point` when the point lies on none of the line's buttons.
    QModelIndex lineAt(const QPoint& point) const;
    void tap(const QModelIndex& index);

    QPersistentModelIndex m_pressed;
};

} // namespace tavrin
