#include "Tavrin/DesignKit/RowFilterModel.h"

#include "Tavrin/DesignKit/RowListModel.h"

namespace tavrin {

RowFilterModel::RowFilterModel(RowListModel& rows, QObject* parent) : QSortFilterProxyModel(parent), m_rows(rows)
{
    // Connected before the proxy's own handlers: what a limit keeps is worked out anew before
    // they ask. A row that comes or goes may move others over or under the limit, so the rows
    // are filtered again after them.
    const auto onChange = [this, &rows](auto slot) {
        connect(&rows, &QAbstractItemModel::rowsInserted, this, slot);
        connect(&rows, &QAbstractItemModel::rowsRemoved, this, slot);
        connect(&rows, &QAbstractItemModel::rowsMoved, this, slot);
        connect(&rows, &QAbstractItemModel::modelReset, this, slot);
        connect(&rows, &QAbstractItemModel::layoutChanged, this, slot);
        connect(&rows, &QAbstractItemModel::dataChanged, this, slot);
    };
    onChange([this] { m_kept.reset(); });
    setSourceModel(&rows);
    onChange([this] {
        if (m_limit)
            invalidateFilter();
    });
}

void RowFilterModel::setTest(Test test, std::optional<int> limit)
{
    m_test = std::move(test);
    m_limit = limit;
    m_kept.reset();
    invalidateFilter();
}

const ListRow& RowFilterModel::rowAt(int row) const
{
    return m_rows.rowAt(mapToSource(index(row, 0)).row());
}

QStringList RowFilterModel::titles() const
{
    QStringList titles;
    for (int row = 0; row < rowCount(); ++row)
        titles << rowAt(row).title;
    return titles;
}

bool RowFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const ListRow& row = m_rows.rowAt(sourceRow);
    if (m_limit)
        return keptUnderLimit().contains(row.key);
    return !m_test || m_test(row);
}

const QSet<QString>& RowFilterModel::keptUnderLimit() const
{
    if (!m_kept) {
        m_kept.emplace();
        for (const ListRow& row : m_rows.rows()) {
            if (m_kept->size() >= *m_limit)
                break;
            if (!m_test || m_test(row))
                m_kept->insert(row.key);
        }
    }
    return *m_kept;
}

} // namespace tavrin
