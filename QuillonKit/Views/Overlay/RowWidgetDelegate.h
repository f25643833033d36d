#pragma once

// Rows that are widgets of their own (set with setIndexWidget): each row is as tall as its
// widget wants to be at the list's width; the widget draws everything.

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace tavrin::quillon {

class RowWidgetDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RowWidgetDelegate(QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView* m_view;
};

} // namespace tavrin::quillon
