#pragma once

// The project table: a QTableView over the ProjectTableModel, its cells painted by the
// delegate. Columns can be moved and resized within their limits; a header click sorts by the
// column's key (the first click in the column's own direction, the next one reverses it).
// The row actions are handed in: what a click on a part of a cell does, the context menu
// built for the clicked row, the verdict pull-down's menu and the double-click. Handlers get
// the row as it is at the click; the table's own selection means nothing to the application.

#include "Tavrin/Projects/TableCell.h"
#include "Tavrin/Projects/TableRow.h"

#include <QTableView>

#include <functional>

class QMenu;

namespace tavrin {

class ProjectTableDelegate;
class ProjectTableModel;

class ProjectTableView final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectTableView)

public:
    // Fills a menu for the row; an empty menu is not shown.
    using MenuFiller = std::function<void(QMenu& menu, const TableRow& row)>;
    using RowHandler = std::function<void(const TableRow& row)>;
    using ActionHandler = std::function<void(const TableRow& row, CellAction action)>;

    explicit ProjectTableView(QWidget* parent = nullptr);

    ProjectTableModel& tableModel() const { return *m_model; }

    void setContextMenuFiller(MenuFiller filler) { m_contextMenu = std::move(filler); }
    // The verdict pull-down of a steering cell; the context menu's filler when none is set.
    void setVerdictMenuFiller(MenuFiller filler) { m_verdictMenu = std::move(filler); }
    void setDoubleClickHandler(RowHandler handler) { m_doubleClick = std::move(handler); }
    void setActionHandler(ActionHandler handler) { m_action = std::move(handler); }

    // Runs what a click on that part of the row's cells would run; false when no row has that
    // identity. For tests and automation.
    bool trigger(const QString& rowId, CellAction action);
    // Follows the interface text size.
    void applyTextScale();

Q_SIGNALS:
    // The sort changed through the header.
    void sortChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpColumns();
    void headerClicked(int section);
    void keepWidthWithinLimits(int section, int oldSize, int newSize);
    // Until the user sizes a column: the wide text columns give up width, down to their
    // minimum, so that the row's buttons stay in sight.
    void fitColumns();
    void showContextMenu(const QPoint& position);
    void cellClicked(const QModelIndex& index, CellAction action, const QPoint& at);
    void popUpMenu(const MenuFiller& filler, const TableRow& row, const QPoint& at);

    ProjectTableModel* m_model;
    ProjectTableDelegate* m_delegate;
    MenuFiller m_contextMenu;
    MenuFiller m_verdictMenu;
    RowHandler m_doubleClick;
    ActionHandler m_action;
    bool m_fitting = false;
    bool m_userSized = false;
};

} // namespace tavrin
