#pragma once

// Paints the project table's cells from their TableCell (no widget per cell) and turns a
// click on a cell's name, commit, check box, verdict or icon button into that part's action.

#include "Tavrin/Projects/TableCell.h"
#include "Tavrin/Projects/Views/TableCellLayout.h"

#include <QStyledItemDelegate>

#include <optional>

namespace tavrin {

class ProjectTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectTableDelegate)

public:
    explicit ProjectTableDelegate(QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The part's action under `viewportPoint` of the cell at `index` drawn in `rect`; none there.
    std::optional<CellAction> actionAt(const QModelIndex& index, const QRect& rect, QPoint viewportPoint) const;

Q_SIGNALS:
    // A part of the cell at `index` was clicked; `at` is the click in global coordinates.
    void actionClicked(const QModelIndex& index, tavrin::CellAction action, const QPoint& at);

private:
    TableCellLayout layoutOf(const TableCell& cell, const QRect& rect) const;
    void paintText(QPainter& painter, const TableCell& cell, const TableCellLayout& layout,
                   const QStyleOptionViewItem& option) const;
    void paintMarks(QPainter& painter, const TableCell& cell, const TableCellLayout& layout,
                    const QStyleOptionViewItem& option) const;

    QWidget* m_view;
    mutable TableCellLayout::Fonts m_fonts;
};

QColor inkColor(Ink ink, const QPalette& palette);

} // namespace tavrin
