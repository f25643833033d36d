#pragma once

// A page of the kit that is one plain list: the rows through a delegate, and a text in the
// middle while the list is empty once it has loaded.

#include "QuillonKit/KitRow.h"

#include <QWidget>

#include <vector>

class QAbstractItemDelegate;
class QLabel;
class QListView;

namespace tavrin::quillon {

class KitRows;

class KitListPage final : public QWidget {
    Q_OBJECT

public:
    // `name`: the list's object name; the empty text is `name` + "_empty".
    explicit KitListPage(const QString& name, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // Rows drawn by another delegate than the plain row's.
    void setDelegate(QAbstractItemDelegate* delegate);
    KitRows& rows() const { return *m_rows; }
    // The rows, and whether the empty text may show (once loaded).
    void showRows(std::vector<KitRow> rows, bool loaded, const QString& emptyText);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeEmptyText();

    KitRows* m_rows;
    QListView* m_list;
    QLabel* m_empty;
};

} // namespace tavrin::quillon
