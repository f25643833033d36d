#pragma once

// The brain's list as a table model: one row per node (BrainListRow), with the columns Name,
// Kind, Verdict, Links and Linked To. Clicking a heading does not re-sort.

#include "Tavrin/Brain/Views/BrainListRow.h"

#include <QAbstractTableModel>

#include <optional>

namespace tavrin {

class BrainListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainListModel)

public:
    enum Column { Name, Kind, Verdict, Links, LinkedTo, ColumnCount };

    explicit BrainListModel(QObject* parent = nullptr);

    void setRows(std::vector<BrainListRow> rows);
    const std::vector<BrainListRow>& rows() const { return m_rows; }
    std::optional<int> rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<BrainListRow> m_rows;
};

} // namespace tavrin
