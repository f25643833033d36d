#include "Tavrin/DesignKit/RowListModel.h"

#include "Tavrin/DesignKit/DesignKitLog.h"
#include "common/PlatformText.h"

#include <QSet>

#include <algorithm>

namespace tavrin {

namespace {

// The positions (into `sequence`) of one longest strictly increasing run of its values.
std::vector<size_t> longestIncreasing(const std::vector<int>& sequence)
{
    std::vector<size_t> tails; // tails[k]: position of the smallest tail of a run of length k + 1
    std::vector<size_t> previous(sequence.size(), SIZE_MAX);
    for (size_t at = 0; at < sequence.size(); ++at) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), sequence[at],
                                            [&](size_t tail, int value) { return sequence[tail] < value; });
        if (place != tails.begin())
            previous[at] = *std::prev(place);
        if (place == tails.end())
            tails.push_back(at);
        else
            *place = at;
    }
    std::vector<size_t> run;
    for (size_t at = tails.empty() ? SIZE_MAX : tails.back(); at != SIZE_MAX; at = previous[at])
        run.push_back(at);
    std::reverse(run.begin(), run.end());
    return run;
}

// Keys occurring twice would make "which row is this" ambiguous: the later ones are dropped.
std::vector<ListRow> withUniqueKeys(std::vector<ListRow> rows)
{
    QSet<QString> seen;
    std::erase_if(rows, [&seen](const ListRow& row) {
        if (seen.contains(row.key)) {
            qCWarning(lcDesignKit).noquote()
                << QStringLiteral("List row key given twice, the later row dropped: ") + row.key;
            return true;
        }
        seen.insert(row.key);
        return false;
    });
    return rows;
}

// What a line's height follows: its kind, the texts that wrap (subtitles, titles allowed more
// than one line, empty and warning lines), their fonts and the width they take (a row that gives
// up the mark's place), pills on the title line, the quick choice and the action buttons (a
// symbol at the end narrows the texts).
QString shapeOf(const ListRow& row)
{
    const bool item = row.kind == ListRow::Kind::row;
    QString shape = QString::number(int(row.kind)) + u'|' + (item ? row.subtitle : row.title);
    if (item && row.titleLines > 1)
        shape += u'|' + QString::number(row.titleLines) + u'>' + row.title;
    if (item && row.titleWeight != ListRow().titleWeight)
        shape += QStringLiteral("|weight:") + QString::number(int(row.titleWeight));
    if (item && row.subtitleLook == ListRow::SubtitleLook::strong)
        shape += QStringLiteral("|strong");
    if (row.titleStyle)
        shape += QStringLiteral("|title:") + QString::number(int(*row.titleStyle));
    if (item && row.subtitleStyle)
        shape += QStringLiteral("|second:") + QString::number(int(*row.subtitleStyle));
    if (item && !row.mark && !row.markSpace)
        shape += QStringLiteral("|no mark place");
    if (row.kind == ListRow::Kind::empty && !row.icon.isEmpty())
        shape += QStringLiteral("|icon");
    if (!row.pills.isEmpty())
        shape += QStringLiteral("|pills");
    if (item && !row.mono.isEmpty())
        shape += QStringLiteral("|mono");
    for (const QuickChoice& choice : row.quick)
        shape += QStringLiteral("|quick:") + choice.title;
    if (!row.actions.isEmpty())
        shape += QStringLiteral("|actions:") + RowAction::captions(row.actions).join(u'|');
    for (const RowAction& action : row.actions) {
        if (!action.symbol.isEmpty())
            shape += QStringLiteral("|end:") + action.caption;
    }
    return shape;
}

// The row's buttons as assistive technology reads them, one a line, in the order its context
// menu lists them: the painted buttons are no widgets of their own, and one that cannot be taken
// must not pass for one that can.
QString buttonsSaid(const ListRow& row)
{
    QStringList lines;
    for (const QuickChoice& choice : row.quick)
        lines << (choice.enabled ? choice.title
                                 : RowAction::unavailable(choice.title, choice.tooltip).accessibleText());
    for (const RowAction& action : row.actions)
        lines << action.accessibleText();
    return PlatformText::shown(lines.join(u'\n'));
}

} // namespace

RowListModel::RowListModel(QObject* parent) : QAbstractListModel(parent)
{
}

void RowListModel::setRows(std::vector<ListRow> rows)
{
    rows = withUniqueKeys(std::move(rows));
    removeGone(rows);
    placeInOrder(rows);
    insertNew(rows);
    updateData(rows);
}

void RowListModel::removeGone(const std::vector<ListRow>& rows)
{
    QSet<QString> kept;
    for (const ListRow& row : rows)
        kept.insert(row.key);
    // From the end, one contiguous run at a time, so that earlier positions stay valid.
    int last = int(m_rows.size()) - 1;
    while (last >= 0) {
        if (kept.contains(m_rows[size_t(last)].key)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !kept.contains(m_rows[size_t(first - 1)].key))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        m_heights.erase(m_heights.begin() + first, m_heights.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

void RowListModel::placeInOrder(const std::vector<ListRow>& rows)
{
    QHash<QString, int> target;
    for (size_t at = 0; at < rows.size(); ++at)
        target.insert(rows[at].key, int(at));
    // The rows along the longest run already in order stay; every other one moves.
    std::vector<int> order;
    for (const ListRow& row : m_rows)
        order.push_back(target.value(row.key));
    QSet<QString> stay;
    for (size_t at : longestIncreasing(order))
        stay.insert(m_rows[at].key);
    const qsizetype moves = qsizetype(m_rows.size()) - stay.size();
    if (moves == 0)
        return;
    if (moves <= maxSingleMoves)
        moveOneByOne(rows, stay);
    else
        reorderAtOnce(rows);
}

// Each moving row goes right after the row that precedes it in the new order, taken in that
// order: the rows before it are then in place already.
void RowListModel::moveOneByOne(const std::vector<ListRow>& rows, const QSet<QString>& stay)
{
    const QString* previous = nullptr;
    for (const ListRow& row : rows) {
        const int from = positionOf(row.key);
        if (from < 0)
            continue; // new: inserted afterwards
        if (!stay.contains(row.key)) {
            const int before = previous ? positionOf(*previous) + 1 : 0; // in the numbering before the move
            if (before != from && before != from + 1) {
                beginMoveRows({}, from, from, {}, before);
                const int to = before > from ? before - 1 : before;
                ListRow moving = std::move(m_rows[size_t(from)]);
                m_rows.erase(m_rows.begin() + from);
                m_rows.insert(m_rows.begin() + to, std::move(moving));
                const int height = m_heights[size_t(from)];
                m_heights.erase(m_heights.begin() + from);
                m_heights.insert(m_heights.begin() + to, height);
                endMoveRows();
            }
        }
        previous = &row.key;
    }
}

void RowListModel::reorderAtOnce(const std::vector<ListRow>& rows)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QHash<QString, int> oldPosition;
    for (size_t at = 0; at < m_rows.size(); ++at)
        oldPosition.insert(m_rows[at].key, int(at));
    std::vector<ListRow> reordered;
    reordered.reserve(m_rows.size());
    std::vector<int> heights;
    heights.reserve(m_rows.size());
    QHash<int, int> newPosition;
    for (const ListRow& row : rows) {
        const auto found = oldPosition.constFind(row.key);
        if (found == oldPosition.cend())
            continue;
        newPosition.insert(*found, int(reordered.size()));
        reordered.push_back(std::move(m_rows[size_t(*found)]));
        heights.push_back(m_heights[size_t(*found)]);
    }
    m_rows = std::move(reordered);
    m_heights = std::move(heights);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << this->index(newPosition.value(index.row()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The new rows, a contiguous run at a time, after the row that precedes them.
void RowListModel::insertNew(const std::vector<ListRow>& rows)
{
    QSet<QString> present;
    for (const ListRow& row : m_rows)
        present.insert(row.key);
    size_t at = 0;
    while (at < rows.size()) {
        if (present.contains(rows[at].key)) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < rows.size() && !present.contains(rows[end].key))
            ++end;
        const int first = at == 0 ? 0 : positionOf(rows[at - 1].key) + 1;
        beginInsertRows({}, first, first + int(end - at) - 1);
        m_rows.insert(m_rows.begin() + first, rows.begin() + qsizetype(at), rows.begin() + qsizetype(end));
        m_heights.insert(m_heights.begin() + first, end - at, -1);
        endInsertRows();
        at = end;
    }
}

void RowListModel::updateData(const std::vector<ListRow>& rows)
{
    for (size_t at = 0; at < rows.size(); ++at)
        replaceAt(at, rows[at]);
}

bool RowListModel::replaceRow(const ListRow& row)
{
    const int at = positionOf(row.key);
    if (at < 0)
        return false;
    replaceAt(size_t(at), row);
    return true;
}

void RowListModel::replaceAt(size_t at, const ListRow& row)
{
    const QList<int> roles = changedRoles(m_rows[at], row);
    if (roles.isEmpty())
        return;
    m_rows[at] = row;
    if (roles.contains(ShapeRole))
        m_heights[at] = -1;
    const QModelIndex changed = index(int(at));
    Q_EMIT dataChanged(changed, changed, roles);
}

int RowListModel::positionOf(const QString& key) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const ListRow& row) { return row.key == key; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

QList<int> RowListModel::changedRoles(const ListRow& before, const ListRow& after)
{
    if (before == after)
        return {};
    QList<int> roles{RowRole};
    const auto differs = [&roles](bool different, std::initializer_list<int> named) {
        if (different)
            roles += QList<int>(named);
    };
    differs(before.kind != after.kind, {KindRole, SelectableRole});
    differs(before.title != after.title, {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
    differs(before.subtitle != after.subtitle, {SubtitleRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
    differs(before.trailing != after.trailing, {Qt::AccessibleTextRole});
    differs(before.mark != after.mark, {MarkRole});
    differs(before.pills != after.pills, {PillsRole});
    differs(before.icon != after.icon, {IconRole});
    differs(before.quick != after.quick, {QuickRole, Qt::AccessibleDescriptionRole});
    differs(before.route != after.route, {RouteRole, SelectableRole});
    differs(before.actions != after.actions, {Qt::AccessibleDescriptionRole});
    differs(shapeOf(before) != shapeOf(after), {ShapeRole});
    std::sort(roles.begin(), roles.end());
    roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
    return roles;
}

int RowListModel::measuredHeight(int row, int context) const
{
    if (row < 0 || size_t(row) >= m_heights.size() || context != m_heightsContext)
        return -1;
    return m_heights[size_t(row)];
}

void RowListModel::rememberHeight(int row, int context, int height) const
{
    if (row < 0 || size_t(row) >= m_heights.size())
        return;
    if (context != m_heightsContext) {
        std::fill(m_heights.begin(), m_heights.end(), -1);
        m_heightsContext = context;
    }
    m_heights[size_t(row)] = height;
}

QModelIndex RowListModel::indexOfKey(const QString& key) const
{
    const int at = positionOf(key);
    return at < 0 ? QModelIndex() : index(at);
}

QModelIndex RowListModel::indexOfRoute(const QString& route) const
{
    if (route.isEmpty())
        return {};
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const ListRow& row) { return row.route == route; });
    return found == m_rows.end() ? QModelIndex() : index(int(found - m_rows.begin()));
}

QStringList RowListModel::texts() const
{
    QStringList texts;
    for (const ListRow& row : m_rows) {
        texts << row.title;
        if (!row.subtitle.isEmpty())
            texts << row.subtitle;
    }
    return texts;
}

bool RowListModel::uniformShapes() const
{
    if (m_rows.empty())
        return false;
    const QString first = shapeOf(m_rows.front());
    return std::all_of(m_rows.begin(), m_rows.end(), [&first](const ListRow& row) {
        return row.kind == ListRow::Kind::row && row.subtitle.isEmpty() && shapeOf(row) == first;
    });
}

QModelIndex RowListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || size_t(row) >= m_rows.size() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ListRow& row = m_rows[size_t(index.row())];
    const auto both = [&row] { return row.subtitle.isEmpty() ? row.title : row.title + u'\n' + row.subtitle; };
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::ToolTipRole:
        return both();
    case Qt::AccessibleTextRole:
        // The trailing text is told too: a level's word or a figure stands nowhere else.
        return row.trailing.isEmpty() ? both() : both() + u'\n' + row.trailing;
    case Qt::AccessibleDescriptionRole:
        return buttonsSaid(row);
    case RowRole:
        return QVariant::fromValue(row);
    case KeyRole:
        return row.key;
    case KindRole:
        return int(row.kind);
    case SubtitleRole:
        return row.subtitle;
    case MarkRole:
        return QVariant::fromValue(row.mark);
    case PillsRole:
        return row.pills;
    case IconRole:
        return row.icon;
    case QuickRole:
        return QVariant::fromValue(row.quick);
    case RouteRole:
        return row.route;
    case SelectableRole:
        return row.selectable();
    case ShapeRole:
        return shapeOf(row);
    default:
        return {};
    }
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    const ListRow& row = m_rows[size_t(index.row())];
    // Headings and empty lines take no part in selection nor in moving through the list by keys;
    // a link line takes clicks only.
    if (row.kind == ListRow::Kind::link)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (row.kind != ListRow::Kind::row)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (row.selectable())
        flags |= Qt::ItemIsSelectable;
    return flags;
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    const std::pair<Role, const char*> own[] = {
        {RowRole, "row"},     {KeyRole, "key"},
        {KindRole, "kind"},   {SubtitleRole, "subtitle"},
        {MarkRole, "mark"},   {PillsRole, "pills"},
        {IconRole, "icon"},   {QuickRole, "quick"},
        {RouteRole, "route"}, {SelectableRole, "selectable"},
        {ShapeRole, "shape"},
    };
    for (const auto& [role, name] : own)
        names.insert(role, name);
    return names;
}

} // namespace tavrin
