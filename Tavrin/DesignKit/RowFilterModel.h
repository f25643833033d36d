#pragma once

// What a search field narrows a list to: a proxy over a RowListModel that keeps the rows its
// test passes, in their order, at most a given number of them. A new test filters the rows the
// model holds; the model's own updates pass through as inserts, removals and data changes, so
// the view keeps its selection and scroll position through both.

#include "Tavrin/DesignKit/ListRow.h"

#include <QSet>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>

namespace tavrin {

class RowListModel;

class RowFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RowFilterModel)

public:
    using Test = std::function<bool(const ListRow& row)>;

    explicit RowFilterModel(RowListModel& rows, QObject* parent = nullptr);

    // Keeps the rows `test` passes (none: every row), the first `limit` of them when a limit is
    // given.
    void setTest(Test test, std::optional<int> limit = std::nullopt);
    // The row shown at `row`.
    const ListRow& rowAt(int row) const;
    // The titles shown, top to bottom.
    QStringList titles() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // The keys of the rows kept under a limit, worked out again after any change of the rows.
    const QSet<QString>& keptUnderLimit() const;

    RowListModel& m_rows;
    Test m_test;
    std::optional<int> m_limit;
    mutable std::optional<QSet<QString>> m_kept;
};

} // namespace tavrin
