/*
 * Keeps the project table's columns in one list, built on first use, and answers questions about
 * columns from it. A position and a TableColumn value are separate things here: at() leads from a
 * position to a column, and info() from a column to its entry. A second table pairs sort keys with
 * texts; keyText() and keyFromText() both read it, so a text from the one leads back to the same
 * key in the other.
 */
#include "Tavrin/Projects/TableColumn.h"

namespace tavrin::TableColumns {

const std::vector<ColumnInfo>& all()
{
    static const std::vector<ColumnInfo> columns = [] {
        using C = TableColumn;
        using K = SortKey;
        // Some tooltips hold characters outside ASCII, such as "·" and "–", so the literals are
        // read as UTF-8.
        const auto s = [](const char* text) { return QString::fromUtf8(text); };
        // The values follow ColumnInfo's field order: the first optional is the greatest width,
        // the second the sort key. Select thus stops at 70 and has no key, while Name has no upper
        // limit and sorts by K::Name.
        return std::vector<ColumnInfo>{
            {C::Select, s("select"), s("Select"), 58, 30, 70, std::nullopt, true,
             s("Selection for the batch deep analysis")},
            {C::Name, s("name"), s("Project"), 170, 80, std::nullopt, K::Name, true, {}},
            {C::Steering, s("steering"), s("Proposal"), 320, 160, std::nullopt, K::Steering, true,
             s("Steering: verdict · confidence (clear / likely / open) · reason. Click the verdict or right-click to "
               "decide.")},
            {C::Score, s("score"), s("Gem"), 50, 40, std::nullopt, K::GemScore, false, {}},
            {C::Fav, s("fav"), s("Fav"), 46, 40, 60, K::Favorite, false,
             s("Your favorites (1–5, given on the detail page)")},
            {C::Tier, s("tier"), s("Stage"), 72, 60, std::nullopt, K::Tier, false, {}},
            {C::Stale, s("stale"), s("Stale"), 55, 40, std::nullopt, K::StaleDays, false,
             s("Days since the last commit — computed live, not from the scan")},
            {C::Commit, s("commit"), s("Commit"), 160, 80, std::nullopt, K::Commit, true, {}},
            {C::AiNote, s("ainote"), s("AI Note"), 150, 80, std::nullopt, K::AiNote, true, {}},
            {C::Actions, s("actions"), s("Open"), 130, 100, std::nullopt, std::nullopt, true, {}},
        };
    }();
    return columns;
}

// Looked up by the row's own column, not by the enum's value as a position: a member and its
// row added in different places would otherwise give another column's title without a word.
const ColumnInfo& info(TableColumn column)
{
    for (const ColumnInfo& row : all())
        if (row.column == column)
            return row;
    // Reached only if a column has no entry in all(); qFatal ends the program, so nothing is
    // returned.
    qFatal("TableColumns: no row for column %d", int(column));
}

int count()
{
    return int(all().size());
}

std::optional<TableColumn> at(int position)
{
    // Tested before the cast, since -1 as size_t would be a huge index. With ten columns, 9 gives
    // Actions and 10 gives nullopt.
    if (position < 0 || position >= count())
        return std::nullopt;
    return all()[size_t(position)].column;
}

namespace {

constexpr std::pair<SortKey, const char*> sortKeyTexts[] = {
    {SortKey::GemScore, "gemScore"}, {SortKey::Favorite, "favorite"}, {SortKey::StaleDays, "staleDays"},
    {SortKey::Tier, "tier"},         {SortKey::Name, "name"},         {SortKey::Commit, "commit"},
    {SortKey::Steering, "steering"}, {SortKey::AiNote, "ainote"},
};

} // namespace

QString keyText(SortKey key)
{
    for (const auto& [k, text] : sortKeyTexts)
        if (k == key)
            return QString::fromLatin1(text);
    return {};
}

// Exact and case-sensitive: "gemScore" gives GemScore, but the column identifier "score" gives
// nullopt.
std::optional<SortKey> keyFromText(const QString& text)
{
    for (const auto& [k, t] : sortKeyTexts)
        if (text == QLatin1String(t))
            return k;
    return std::nullopt;
}

} // namespace tavrin::TableColumns
