#pragma once

// The list model of every list of the main window: an ordered set of ListRows, each known by
// its key. setRows() takes the rows anew and tells the views exactly what changed: removals,
// moves and insertions by key, then dataChanged for the rows whose data differ, with the roles
// that differ. Rows equal to the shown ones signal nothing, so selections, the current item
// and the scroll position stay where they are. A large reorder is one layout change.

#include "Tavrin/DesignKit/ListRow.h"

#include <QAbstractListModel>

#include <vector>

namespace tavrin {

class RowListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowListModel)

public:
    // Qt::DisplayRole is the title; Qt::ToolTipRole and Qt::AccessibleTextRole title and subtitle;
    // Qt::AccessibleDescriptionRole the row's buttons, one a line (quick choices, then actions, as its
    // context menu lists them), saying which are unavailable.
    enum Role : int {
        RowRole = Qt::UserRole + 1, // the whole ListRow
        KeyRole,
        KindRole, // ListRow::Kind as int
        SubtitleRole,
        MarkRole, // std::optional<RowMark>
        PillsRole,
        IconRole,
        QuickRole, // QList<QuickChoice>
        RouteRole,
        SelectableRole,
        // What the row's height follows; a change means the row must be laid out again.
        ShapeRole,
    };
    Q_ENUM(Role)

    // More moves than this in one update become a single layout change.
    static constexpr int maxSingleMoves = 16;

    explicit RowListModel(QObject* parent = nullptr);

    // Replaces the rows; a key that occurs twice keeps its first row only.
    void setRows(std::vector<ListRow> rows);
    // Puts `row` in place of the shown row with its key, telling only the roles that differ:
    // the cheap update of one row whose place in the list stays. False when no row has its key.
    bool replaceRow(const ListRow& row);
    const std::vector<ListRow>& rows() const { return m_rows; }
    const ListRow& rowAt(int row) const { return m_rows.at(size_t(row)); }

    // The row with this key or route; invalid when there is none.
    QModelIndex indexOfKey(const QString& key) const;
    QModelIndex indexOfRoute(const QString& route) const;
    // The texts drawn, top to bottom: each line's title, then its subtitle when it has one.
    QStringList texts() const;
    // True when every line is an item of one fixed height: no headings, nothing that wraps.
    bool uniformShapes() const;

    // The roles whose data differ between two versions of a row; empty when they are equal.
    static QList<int> changedRoles(const ListRow& before, const ListRow& after);

    // The height the row was last measured at in `context` (a number the delegate gives the
    // width and fonts it measures with), kept beside the row: a layout of a long list asks for
    // every row's height, and after one row changed only that one needs measuring. -1 when the
    // row is new, its shape changed since, or it was measured in another context.
    int measuredHeight(int row, int context) const;
    // Keeps that height; a new context forgets every height kept for the one before.
    void rememberHeight(int row, int context, int height) const;

    // A layout of a long list asks for every row's index, twice: found without asking for the
    // row and column counts.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void removeGone(const std::vector<ListRow>& rows);
    void placeInOrder(const std::vector<ListRow>& rows);
    void moveOneByOne(const std::vector<ListRow>& rows, const QSet<QString>& stay);
    void reorderAtOnce(const std::vector<ListRow>& rows);
    void insertNew(const std::vector<ListRow>& rows);
    void updateData(const std::vector<ListRow>& rows);
    void replaceAt(size_t at, const ListRow& row);
    int positionOf(const QString& key) const;

    std::vector<ListRow> m_rows;
    // Beside m_rows, row for row: each one's measured height, -1 while unknown.
    mutable std::vector<int> m_heights;
    mutable int m_heightsContext = 0;
};

} // namespace tavrin
