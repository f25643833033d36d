#pragma once

// A short list of plain kit rows inside a page that scrolls itself: drawn by the plain row's
// delegate, without frame, selection or scroll bars, and always as tall as its rows.

#include "QuillonKit/KitRow.h"

#include <QListView>

#include <vector>

namespace tavrin::quillon {

class KitRows;

class KitInlineList final : public QListView {
    Q_OBJECT

public:
    // `name`: the list's object name.
    KitInlineList(const QString& name, std::vector<KitRow> rows, QWidget* parent = nullptr);

    KitRows& rows() const { return *m_rows; }

private:
    KitRows* m_rows;
};

} // namespace tavrin::quillon
