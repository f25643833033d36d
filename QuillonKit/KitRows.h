#pragma once

// The rows of one of the kit's simple lists, as a list model for a view with a delegate.

#include "QuillonKit/KitRow.h"

#include <QAbstractListModel>

#include <vector>

namespace tavrin::quillon {

class KitRows final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { subtitleRole = Qt::UserRole + 1, emphasisedRole, trailingRole, idRole };

    using QAbstractListModel::QAbstractListModel;

    const std::vector<KitRow>& rows() const { return m_rows; }
    void setRows(std::vector<KitRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<KitRow> m_rows;
};

} // namespace tavrin::quillon
