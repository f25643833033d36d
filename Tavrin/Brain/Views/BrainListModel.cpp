/*
 * Serves a vector of ready-made rows to a table view, replaced as a whole by setRows and never
 * edited in place. data answers per column for display and gives the node's id under Qt::UserRole,
 * which is how a click on a cell finds its way back to a node.
 */
#include "Tavrin/Brain/Views/BrainListModel.h"

#include <QFontDatabase>
#include <QPalette>

namespace tavrin {

BrainListModel::BrainListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void BrainListModel::setRows(std::vector<BrainListRow> rows)
{
    // The reset makes attached views drop their selection and current cell, so the caller has to
    // select again afterwards, as BrainPage::refreshList does.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::optional<int> BrainListModel::rowOf(const QString& id) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return int(i);
    }
    return std::nullopt;
}

int BrainListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BrainListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BrainListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BrainListRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Name:
            return row.title;
        case Kind:
            return row.kind;
        case Verdict:
            return row.status;
        case Links:
            return QString::number(row.degree);
        case LinkedTo:
            return row.neighbours;
        default:
            return {};
        }
    }
    if (role == Qt::FontRole && index.column() == Links)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont); // digits of equal width
    if (role == Qt::ForegroundRole && index.column() == LinkedTo)
        return QPalette().color(QPalette::PlaceholderText); // the secondary style
    // Answered for every column, so a click anywhere in the row yields the id.
    if (role == Qt::UserRole)
        return row.id;
    return {};
}

QVariant BrainListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Kind:
        return QStringLiteral("Kind");
    case Verdict:
        return QStringLiteral("Verdict");
    case Links:
        return QStringLiteral("Links");
    case LinkedTo:
        return QStringLiteral("Linked To");
    default:
        return {};
    }
}

} // namespace tavrin
