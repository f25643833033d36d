#pragma once

// The rows of the project table as one table model, and the table's long-lived keeper of the
// sort: every update is sorted again by the chosen column before it is shown. An update
// compares rows by their identity and what their cells show (the row and its facts) and tells
// the view only what changed: removals, one layout change for a new order, insertions, and
// dataChanged for the rows that draw differently. Selection and scroll position follow.
// The cells are computed when the view asks for them.

#include "Tavrin/Projects/RowFacts.h"
#include "Tavrin/Projects/TableCell.h"
#include "Tavrin/Projects/TableLookups.h"
#include "Tavrin/Projects/TableRow.h"
#include "Tavrin/Projects/TableSort.h"

#include <QAbstractTableModel>
#include <QHash>

#include <optional>
#include <vector>

namespace tavrin {

class ProjectTableModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectTableModel)

public:
    enum Role : int {
        CellRole = Qt::UserRole + 1, // the TableCell
        RowIdRole, // the row's identity text
    };

    explicit ProjectTableModel(QObject* parent = nullptr);

    // Takes the page's rows in the page's order and the look-ups of this update. A row whose
    // identity occurs twice keeps its first place.
    void setRows(std::vector<TableRow> rows, TableLookups lookups);
    // A header click: sorts the rows shown now, and every later update. Absent: the page's order
    // from the next update on.
    void setSort(std::optional<TableSort> sort);
    const std::optional<TableSort>& sort() const { return m_sort; }

    const TableLookups& lookups() const { return m_lookups; }
    int size() const { return int(m_entries.size()); }
    const TableRow& rowAt(int row) const { return m_entries.at(size_t(row)).row; }
    const RowFacts& factsAt(int row) const { return m_entries.at(size_t(row)).facts; }
    // The row index of an identity (TableRow::id) or a control's identifier (UUID text or
    // slug); −1 when no row has it.
    int rowOfId(const QString& id) const;
    int rowOfControlId(const QString& controlId) const;
    std::vector<QString> ids() const;
    TableCell cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static QString accessibleText(const TableCell& made);

    struct Entry {
        QString id;
        TableRow row;
        RowFacts facts;
    };

    // The rows in the sort's order without repeated identities, with their facts: those shown
    // now when asked to, else worked out afresh.
    std::vector<Entry> entriesOf(std::vector<TableRow> rows, bool shownFacts);
    void apply(std::vector<Entry> entries);
    void removeGone(const QHash<QString, int>& wanted);
    void reorderKept(const std::vector<Entry>& entries);
    void insertNew(const std::vector<Entry>& entries);
    void signalChanged(std::vector<Entry>& entries);
    void reindex();

    // A GitHub-only row's facts for the same repository within the same minute: working out
    // its stale days and proposal asks the time zone twice, and thousands of them add up.
    struct RemoteFacts {
        GitHubRepo repo;
        qint64 minute = 0;
        RowFacts facts;
    };
    RowFacts factsOf(const TableRow& row, qint64 minute, QHash<QString, RemoteFacts>& fresh) const;

    std::vector<Entry> m_entries;
    QHash<QString, RemoteFacts> m_remoteFacts; // by slug
    QHash<QString, int> m_positions; // identity → row
    QHash<QString, int> m_controlPositions; // control identifier → row
    TableLookups m_lookups;
    std::optional<TableSort> m_sort;
    // The page's order of the last update, so that a new sort starts from it.
    std::vector<TableRow> m_pageRows;
};

} // namespace tavrin
