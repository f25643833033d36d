#pragma once

// The ten columns of the project table, in the order they are added: each one's identifier
// (what the cells go by), title, widths, sort key and the direction of its first click, and
// header tooltip. The user may move and resize them; the identifier stays.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

enum class TableColumn { Select, Name, Steering, Score, Fav, Tier, Stale, Commit, AiNote, Actions };

// What a header click sorts by.
enum class SortKey { GemScore, Favorite, StaleDays, Tier, Name, Commit, Steering, AiNote };

struct ColumnInfo {
    TableColumn column = TableColumn::Select;
    QString identifier;
    QString title;
    int width = 0;
    int minWidth = 0;
    std::optional<int> maxWidth;
    std::optional<SortKey> sortKey;
    bool firstAscending = true;
    QString tooltip;
};

namespace TableColumns {

const std::vector<ColumnInfo>& all();
const ColumnInfo& info(TableColumn column);
int count();
// The column at that position of all(); absent outside.
std::optional<TableColumn> at(int position);
// The sort key's text, as the automation names it ("gemScore", "steering", …).
QString keyText(SortKey key);
std::optional<SortKey> keyFromText(const QString& text);

} // namespace TableColumns

} // namespace tavrin
