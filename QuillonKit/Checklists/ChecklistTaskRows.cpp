/*
 * Presents the checklist model's tasks as list rows. Titles and results are read live from that
 * model, while the row count comes from a separate list of ids taken at the last reset. When the
 * model reports a change, the two id lists are compared to choose between refreshing the rows in
 * place and resetting them.
 */
#include "QuillonKit/Checklists/ChecklistTaskRows.h"

#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/QVNL10n.h"

namespace tavrin::quillon {

namespace {

QStringList idsOf(const std::vector<ChecklistTask>& tasks)
{
    QStringList ids;
    for (const ChecklistTask& task : tasks)
        ids << task.id;
    return ids;
}

} // namespace

ChecklistTaskRows::ChecklistTaskRows(QVNChecklistModel& model, QObject* parent)
    : QAbstractListModel(parent), m_model(model), m_shownIds(idsOf(model.tasks()))
{
    connect(&model, &QVNChecklistModel::changed, this, &ChecklistTaskRows::follow);
}

QString ChecklistTaskRows::statusText(const QString& status)
{
    if (status == u"passed")
        return QVNL10n::text(u"passed", u"bestanden");
    if (status == u"failed")
        return QVNL10n::text(u"failed", u"fehlgeschlagen");
    return QVNL10n::text(u"incomplete", u"unvollständig");
}

QString ChecklistTaskRows::lastResult(const ChecklistTask& task)
{
    QString line = QString::number(task.steps.size()) + QVNL10n::text(u" steps", u" Schritte");
    if (task.mine)
        return QString(line + u" · "_qs + QVNL10n::text(u"last: ", u"zuletzt: ") + statusText(task.mine->status));
    return QString(line + QVNL10n::text(u" · not tested yet", u" · noch nicht getestet"));
}

int ChecklistTaskRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shownIds.size());
}

QVariant ChecklistTaskRows::data(const QModelIndex& index, int role) const
{
    // The row count follows the ids of the last reset, so the model may already hold fewer tasks
    // than a view asks for.
    if (!index.isValid() || index.row() >= int(m_model.tasks().size()))
        return {};
    const ChecklistTask& task = m_model.tasks().at(std::size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return task.title;
    case Qt::AccessibleTextRole:
        return QString(task.title + u", "_qs + lastResult(task));
    case summaryRole:
        return lastResult(task);
    case statusRole:
        // The untranslated word goes out here, so code can compare it; statusText() is for
        // display.
        return task.mine ? QVariant(task.mine->status) : QVariant();
    default:
        return {};
    }
}

void ChecklistTaskRows::follow()
{
    const QStringList ids = idsOf(m_model.tasks());
    // Same ids in the same order mean only contents changed, so a view can keep its selection and
    // scroll position. The empty case is skipped because index(-1) is no valid end of a range.
    if (ids == m_shownIds) {
        if (!ids.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(ids.size()) - 1));
        return;
    }
    beginResetModel();
    m_shownIds = ids;
    endResetModel();
}

} // namespace tavrin::quillon
