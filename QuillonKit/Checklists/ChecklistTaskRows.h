#pragma once

// The checklist model's tasks as list rows: title, the one-line summary of the tester's own
// last run, and that run's status word for the badge. Follows the model's changes.

#include <QAbstractListModel>

namespace tavrin::quillon {

class QVNChecklistModel;
struct ChecklistTask;

class ChecklistTaskRows final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        summaryRole = Qt::UserRole + 1,
        // The own run's status word; invalid without an own run.
        statusRole,
    };

    explicit ChecklistTaskRows(QVNChecklistModel& model, QObject* parent = nullptr);

    // A run's status word in the tester's language; any word but "passed" and "failed" is incomplete.
    static QString statusText(const QString& status);
    // "5 steps · last: failed", "3 steps · not tested yet".
    static QString lastResult(const ChecklistTask& task);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void follow();

    QVNChecklistModel& m_model;
    QStringList m_shownIds;
};

} // namespace tavrin::quillon
