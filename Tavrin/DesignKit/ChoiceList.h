#pragma once

// A list of choices drawn as the kit's rows: a click on a row, or Return, Enter or Space on the
// current one, chooses it and reports its key. The arrow keys only move through the rows, so
// that the user can look along the list before choosing. Rows without a route cannot be
// chosen (headings); the owner feeds rows() as for any RowListView, and an update keeps the
// current row and the scroll position where the row stays.

#include "Tavrin/DesignKit/RowListView.h"

#include <algorithm>
#include <vector>

namespace tavrin {

// The line with `key` among the lines a list was fed from (any record with a `key`); null when
// none has it, as when the list changed since.
template <typename Line>
const Line* lineWithKey(const std::vector<Line>& lines, const QString& key)
{
    const auto found = std::find_if(lines.begin(), lines.end(), [&key](const Line& line) { return line.key == key; });
    return found != lines.end() ? &*found : nullptr;
}

class ChoiceList final : public RowListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChoiceList)

public:
    explicit ChoiceList(QWidget* parent = nullptr);

    // The route a choosable row needs; the key is what a choice reports.
    static ListRow choice(const QString& key, const QString& title);

Q_SIGNALS:
    void chosen(const QString& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(const QModelIndex& index);
};

} // namespace tavrin
