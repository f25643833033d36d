/*
 * Serves a vector of rows to Qt views: setRows replaces them all at once, and data maps each role
 * to a field of the row.
 */
#include "QuillonKit/KitRows.h"

namespace tavrin::quillon {

void KitRows::setRows(std::vector<KitRow> rows)
{
    // The reset pair must enclose the change, so that views drop their old indexes and read the
    // new count.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int KitRows::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KitRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const KitRow& row = m_rows.at(std::size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::AccessibleTextRole:
        // Title "Bug 12" with subtitle "Open" is read out as "Bug 12, Open".
        return row.subtitle.isEmpty() ? row.title : QString(row.title + u", "_qs + row.subtitle);
    case subtitleRole:
        return row.subtitle;
    case emphasisedRole:
        return row.emphasised;
    case trailingRole:
        return row.trailing;
    case idRole:
        return row.id;
    default:
        return {};
    }
}

} // namespace tavrin::quillon
