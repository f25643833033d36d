/*
 * Shows the project table and turns mouse input into calls to the handlers that were set. Header
 * clicks go to the model's sort and then to sortChanged; clicks on painted cell parts come from
 * the delegate through cellClicked, which opens a menu or runs the action handler. Column widths
 * have two modes that share m_fitting and m_userSized: resizeEvent fits the columns to the
 * viewport until a resize made outside fitColumns is seen, and from then on the widths are left
 * alone. A handler that is not set makes its gesture do nothing.
 */
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/DesignKit/LiveReachArea.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/TableColumn.h"
#include "Tavrin/Projects/Views/ProjectTableDelegate.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QMenu>

namespace tavrin {

namespace {

// The platform table's own row height at the standard text size.
constexpr double baseRowHeight = 24;

} // namespace

ProjectTableView::ProjectTableView(QWidget* parent)
    : QTableView(parent), m_model(new ProjectTableModel(this)), m_delegate(new ProjectTableDelegate(this))
{
    setObjectName(QStringLiteral("projectTable"));
    // Has to come before setUpColumns: the header has no sections to size until a model supplies
    // columns.
    setModel(m_model);
    setItemDelegate(m_delegate);
    // A click on a row selects it; the parts a cell paints (Open, the verdict, the check box) act.
    liveReachArea::shows(this, [this](QPoint local) {
        // indexAt and visualRect work in viewport coordinates, while the point arrives in the
        // table's own, which include the header.
        const QPoint at = viewport()->mapFrom(this, local);
        const QModelIndex index = indexAt(at);
        return index.isValid() && m_delegate->actionAt(index, visualRect(index), at).has_value();
    });
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    verticalHeader()->hide();
    // Fixed rows can't be dragged to another height, so the default section size set by
    // applyTextScale decides it.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setUpColumns();
    applyTextScale();
    ScaleFollower::follow(this, [this] { applyTextScale(); });

    connect(this, &QWidget::customContextMenuRequested, this, &ProjectTableView::showContextMenu);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_doubleClick)
            m_doubleClick(m_model->rowAt(index.row()));
    });
    connect(m_delegate, &ProjectTableDelegate::actionClicked, this, &ProjectTableView::cellClicked);
}

void ProjectTableView::setUpColumns()
{
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(30);
    for (const ColumnInfo& info : TableColumns::all())
        header->resizeSection(int(info.column), info.width);
    connect(header, &QHeaderView::sectionClicked, this, &ProjectTableView::headerClicked);
    // Connected after the starting widths are set; otherwise those resizes would count as sizing
    // by the user and turn the fitting off.
    connect(header, &QHeaderView::sectionResized, this, &ProjectTableView::keepWidthWithinLimits);
}

void ProjectTableView::keepWidthWithinLimits(int section, int, int newSize)
{
    if (!m_fitting)
        m_userSized = true;
    const std::optional<TableColumn> column = TableColumns::at(section);
    // The last section is stretched to fill the rest of the header, so limits would work against
    // that stretching.
    if (!column || section == TableColumns::count() - 1)
        return;
    const ColumnInfo& info = TableColumns::info(*column);
    // Without a maximum the upper bound is the larger of the new size and the minimum, which keeps
    // the clamp's bounds in order. With a minimum of 60 and no maximum, 40 becomes 60 and 500
    // stays 500.
    const int bounded = std::clamp(newSize, info.minWidth, info.maxWidth.value_or(std::max(newSize, info.minWidth)));
    // This emits sectionResized again; the nested call finds the size within its limits and stops
    // there.
    if (bounded != newSize)
        horizontalHeader()->resizeSection(section, bounded);
}

void ProjectTableView::headerClicked(int section)
{
    const std::optional<TableColumn> column = TableColumns::at(section);
    if (!column)
        return;
    const ColumnInfo& info = TableColumns::info(*column);
    if (!info.sortKey)
        return;
    const std::optional<TableSort>& current = m_model->sort();
    // For a column whose firstAscending is false, the first click sorts descending and the second
    // ascending. Changing to a column with another key starts from that column's own direction
    // again.
    const bool ascending = current && current->key == *info.sortKey ? !current->ascending : info.firstAscending;
    m_model->setSort(TableSort{*info.sortKey, ascending});
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    Q_EMIT sortChanged();
}

void ProjectTableView::applyTextScale()
{
    // At a text scale of 1.25 a row is 24 × 1.25 = 30 pixels high.
    verticalHeader()->setDefaultSectionSize(qRound(baseRowHeight * Typography::scaleOf(this)));
}

void ProjectTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (!m_userSized)
        fitColumns();
}

void ProjectTableView::fitColumns()
{
    m_fitting = true;
    int total = 0;
    for (const ColumnInfo& info : TableColumns::all())
        total += info.width;
    // Counted from the nominal widths, not the current ones, so the result depends on the viewport
    // alone and the columns grow back when it widens.
    int excess = total - viewport()->width();
    for (TableColumn column : {TableColumn::Steering, TableColumn::Commit, TableColumn::AiNote}) {
        const ColumnInfo& info = TableColumns::info(column);
        // Earlier columns in the list give first. With an excess of 100, a column of width 200 and
        // minimum 140 gives 60 and leaves 40 for the next. A negative excess gives 0, which
        // restores the full width. The minimum must not exceed the nominal width.
        const int give = std::clamp(excess, 0, info.width - info.minWidth);
        horizontalHeader()->resizeSection(int(column), info.width - give);
        excess -= give;
    }
    m_fitting = false;
}

void ProjectTableView::showContextMenu(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !m_contextMenu)
        return;
    // A scroll area reports the menu position in viewport coordinates, hence the viewport's
    // mapping.
    popUpMenu(m_contextMenu, m_model->rowAt(index.row()), viewport()->mapToGlobal(position));
}

void ProjectTableView::popUpMenu(const MenuFiller& filler, const TableRow& row, const QPoint& at)
{
    QMenu menu(this);
    filler(menu, row);
    if (!menu.isEmpty())
        menu.exec(at);
}

void ProjectTableView::cellClicked(const QModelIndex& index, CellAction action, const QPoint& at)
{
    if (!index.isValid() || index.row() >= m_model->size())
        return;
    // A copy, because the menu runs its own event loop and the model may take new rows before the
    // handler is done.
    const TableRow row = m_model->rowAt(index.row());
    if (action == CellAction::VerdictMenu) {
        const MenuFiller& filler = m_verdictMenu ? m_verdictMenu : m_contextMenu;
        if (filler)
            popUpMenu(filler, row, at);
        // The verdict part ends here even without a filler; it never reaches the action handler.
        return;
    }
    if (m_action)
        m_action(row, action);
}

bool ProjectTableView::trigger(const QString& rowId, CellAction action)
{
    const int row = m_model->rowOfId(rowId);
    if (row < 0)
        return false;
    if (m_action)
        m_action(m_model->rowAt(row), action);
    return true;
}

} // namespace tavrin
