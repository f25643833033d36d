/*
 * Holds the project table's rows with their computed facts and brings them up to date with the
 * smallest set of model signals, so that views keep selection and scroll position instead of being
 * reset. New rows are sorted, stripped of duplicate ids and given their facts, then compared with
 * the shown entries by id. The comparison runs in a fixed order of removing, reordering, inserting
 * and reporting changes, and each step relies on what the one before it established. Cells are not
 * stored; they are made from row and facts whenever a view asks.
 */
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "common/PlatformText.h"

#include "Tavrin/Projects/TableCells.h"
#include "Tavrin/Projects/TableColumn.h"

#include <QSet>

namespace tavrin {

ProjectTableModel::ProjectTableModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void ProjectTableModel::setRows(std::vector<TableRow> rows, TableLookups lookups)
{
    // The look-ups must be in place first, as both the sorting and the facts below read them. The
    // page's rows are kept unsorted, so that a later change of the sort starts from the page's
    // order and not from the previous sort.
    m_lookups = std::move(lookups);
    m_pageRows = rows;
    apply(entriesOf(std::move(rows), false));
}

void ProjectTableModel::setSort(std::optional<TableSort> sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    apply(entriesOf(m_pageRows, true));
}

// Builds the wanted entries. With `shownFacts` the facts of rows already shown are copied instead
// of computed, which is valid only while the look-ups are unchanged, as in setSort.
std::vector<ProjectTableModel::Entry> ProjectTableModel::entriesOf(std::vector<TableRow> rows, bool shownFacts)
{
    TableSorting::sortRows(rows, m_sort, m_lookups);
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    QSet<QString> seen;
    seen.reserve(qsizetype(rows.size()));
    // Whole minutes since the epoch: 119 seconds give 1 and 120 give 2. One value serves all rows
    // of the update.
    const qint64 minute = m_lookups.now().toSecsSinceEpoch() / 60;
    QHash<QString, RemoteFacts> remoteFacts;
    for (TableRow& row : rows) {
        QString id = row.id();
        // Of rows with the same id the first in sorted order stays. Unique ids are required
        // further on, because the steps of apply find rows through a map from id to position.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        // A new order of the same rows under the same look-ups keeps each row's facts.
        const int shown = shownFacts ? rowOfId(id) : -1;
        RowFacts facts = shown >= 0 ? m_entries[size_t(shown)].facts : factsOf(row, minute, remoteFacts);
        entries.push_back({std::move(id), std::move(row), std::move(facts)});
    }
    // The new cache replaces the old one, which drops repositories that are no longer listed. A
    // re-sort takes its facts from the shown entries and leaves this map unfilled, so storing it
    // then would empty the cache.
    if (!shownFacts)
        m_remoteFacts = std::move(remoteFacts);
    return entries;
}

RowFacts ProjectTableModel::factsOf(const TableRow& row, qint64 minute, QHash<QString, RemoteFacts>& fresh) const
{
    const GitHubRepo* repo = row.repo();
    if (!repo)
        return m_lookups.factsOf(row);
    const auto known = m_remoteFacts.constFind(repo->slug);
    // Cached facts are reused only for an equal repository within the same minute. They are copied
    // into the new cache too, or the next update would not find them.
    if (known != m_remoteFacts.cend() && known->minute == minute && known->repo == *repo) {
        fresh.insert(repo->slug, *known);
        return known->facts;
    }
    RowFacts facts = m_lookups.factsOf(row);
    fresh.insert(repo->slug, {*repo, minute, facts});
    return facts;
}

void ProjectTableModel::apply(std::vector<Entry> entries)
{
    // Shown A B C and wanted C A D: removal leaves A C, reordering gives C A, insertion gives C A
    // D. Both lists then have the same ids at the same rows, which signalChanged needs to compare
    // them by index.
    QHash<QString, int> wanted;
    wanted.reserve(qsizetype(entries.size()));
    for (int i = 0; i < int(entries.size()); ++i)
        wanted.insert(entries[size_t(i)].id, i);
    removeGone(wanted);
    reorderKept(entries);
    insertNew(entries);
    signalChanged(entries);
}

// Removes, from the end, each run of rows the update no longer has.
void ProjectTableModel::removeGone(const QHash<QString, int>& wanted)
{
    int row = int(m_entries.size()) - 1;
    while (row >= 0) {
        if (wanted.contains(m_entries[size_t(row)].id)) {
            --row;
            continue;
        }
        // With rows 2 and 3 of five gone, `last` is 3 and the inner loop stops at row 1, so rows 2
        // to 3 go in one signal. Working from the end keeps the numbers of the rows still to be
        // visited valid.
        const int last = row;
        while (row >= 0 && !wanted.contains(m_entries[size_t(row)].id))
            --row;
        beginRemoveRows({}, row + 1, last);
        m_entries.erase(m_entries.begin() + row + 1, m_entries.begin() + last + 1);
        endRemoveRows();
    }
    // reorderKept reads the positions next, so they have to match the shortened list.
    reindex();
}

// Brings the rows that stay into the update's relative order in one layout change.
void ProjectTableModel::reorderKept(const std::vector<Entry>& entries)
{
    std::vector<int> order; // old rows in the update's order
    order.reserve(m_entries.size());
    for (const Entry& entry : entries) {
        const auto at = m_positions.constFind(entry.id);
        if (at != m_positions.cend())
            order.push_back(*at);
    }
    bool same = true;
    for (int i = 0; i < int(order.size()) && same; ++i)
        same = order[size_t(i)] == i;
    if (same)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // `order` says which old row comes to each new place; `newRow` is its inverse, needed to move
    // indexes. For order 2, 0, 1 old row 2 goes to 0, row 0 to 1 and row 1 to 2.
    std::vector<int> newRow(order.size());
    std::vector<Entry> ordered;
    ordered.reserve(order.size());
    for (int i = 0; i < int(order.size()); ++i) {
        newRow[size_t(order[size_t(i)])] = i;
        ordered.push_back(std::move(m_entries[size_t(order[size_t(i)])]));
    }
    // Read only after layoutAboutToBeChanged, since views may create persistent indexes in answer
    // to that signal. Without the mapping, selection and current row would stay on the row number
    // instead of following the project.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    m_entries = std::move(ordered);
    reindex();
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Inserts each run of new rows at its place. The kept rows are in the update's relative order
// already, so a row that differs from the update's at its place starts a run of new ones.
void ProjectTableModel::insertNew(const std::vector<Entry>& entries)
{
    int at = 0;
    const int total = int(entries.size());
    bool inserted = false;
    while (at < total) {
        if (at < int(m_entries.size()) && m_entries[size_t(at)].id == entries[size_t(at)].id) {
            ++at;
            continue;
        }
        // For kept A B and wanted A X Y B the run starts at 1 and ends before 3, so X and Y go in
        // together and B matches at 3. Only the presence of an id in m_positions is tested, so the
        // row numbers in it may be outdated until the reindex at the end.
        int end = at;
        while (end < total && !m_positions.contains(entries[size_t(end)].id))
            ++end;
        beginInsertRows({}, at, end - 1);
        // Copied, not moved, because signalChanged still compares against these entries.
        m_entries.insert(m_entries.begin() + at, entries.begin() + at, entries.begin() + end);
        endInsertRows();
        inserted = true;
        at = end;
    }
    if (inserted)
        reindex();
}

// dataChanged for each run of rows whose row or facts differ.
void ProjectTableModel::signalChanged(std::vector<Entry>& entries)
{
    const int last = columnCount() - 1;
    int start = -1;
    // Closes the open run, if there is one. When rows 2 and 3 differ and row 4 does not, row 4
    // calls flush(3) and one signal covers 2 to 3. The new values are stored before the signal
    // goes out, so a view reading in answer to it gets them.
    const auto flush = [&](int end) {
        if (start >= 0)
            Q_EMIT dataChanged(index(start, 0), index(end, last));
        start = -1;
    };
    for (int i = 0; i < int(m_entries.size()); ++i) {
        Entry& shown = m_entries[size_t(i)];
        Entry& fresh = entries[size_t(i)];
        if (shown.row == fresh.row && shown.facts == fresh.facts) {
            flush(i - 1);
            continue;
        }
        shown.row = std::move(fresh.row);
        shown.facts = std::move(fresh.facts);
        if (start < 0)
            start = i;
    }
    // A run that reaches the last row has no unchanged row after it to close it.
    flush(int(m_entries.size()) - 1);
}

// Has to run after each change of the entries' order or number, as the look-ups by id answer from
// these maps alone.
void ProjectTableModel::reindex()
{
    m_positions.clear();
    m_controlPositions.clear();
    m_positions.reserve(qsizetype(m_entries.size()));
    m_controlPositions.reserve(qsizetype(m_entries.size()));
    for (int i = 0; i < int(m_entries.size()); ++i) {
        m_positions.insert(m_entries[size_t(i)].id, i);
        m_controlPositions.insert(m_entries[size_t(i)].row.controlId(), i);
    }
}

int ProjectTableModel::rowOfId(const QString& id) const
{
    return m_positions.value(id, -1);
}

int ProjectTableModel::rowOfControlId(const QString& controlId) const
{
    return m_controlPositions.value(controlId, -1);
}

std::vector<QString> ProjectTableModel::ids() const
{
    std::vector<QString> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.push_back(entry.id);
    return result;
}

// A row or column out of range gives a default cell, so callers need not check first.
TableCell ProjectTableModel::cell(int row, int column) const
{
    const std::optional<TableColumn> col = TableColumns::at(column);
    if (!col || row < 0 || row >= size())
        return {};
    const Entry& entry = m_entries[size_t(row)];
    return TableCells::cell(entry.row, entry.facts, *col);
}

int ProjectTableModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : size();
}

int ProjectTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TableColumns::count();
}

// A cell of painted buttons is named by its buttons, so that assistive technology and the live
// link's check read what a press there does ("Retire — …").
QString ProjectTableModel::accessibleText(const TableCell& made)
{
    if (!made.accessible.isEmpty())
        return made.accessible;
    if (made.kind != TableCell::Kind::Buttons)
        return made.main.text;
    QStringList named;
    for (const CellButton& button : made.buttons) {
        if (button.action && !button.text.isEmpty())
            named << PlatformText::shown(button.text); // read out in this desktop's words
    }
    return named.join(QStringLiteral(", "));
}

QVariant ProjectTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= size())
        return {};
    switch (role) {
    case CellRole:
        // The delegate paints and hit-tests from this whole cell; the other roles hand out single
        // texts of it for the view and assistive technology.
        return QVariant::fromValue(cell(index.row(), index.column()));
    case RowIdRole:
        return m_entries[size_t(index.row())].id;
    case Qt::DisplayRole:
        return cell(index.row(), index.column()).main.text;
    case Qt::ToolTipRole:
        return cell(index.row(), index.column()).tooltip;
    case Qt::AccessibleTextRole:
        return accessibleText(cell(index.row(), index.column()));
    default:
        return {};
    }
}

QVariant ProjectTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= TableColumns::count())
        return {};
    const ColumnInfo& info = TableColumns::all()[size_t(section)];
    if (role == Qt::DisplayRole)
        return info.title;
    if (role == Qt::ToolTipRole && !info.tooltip.isEmpty())
        return info.tooltip;
    return {};
}

Qt::ItemFlags ProjectTableModel::flags(const QModelIndex& index) const
{
    // Cells are neither editable nor checkable for Qt: a check box is painted by the delegate, and
    // a click on it arrives as an action.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace tavrin
