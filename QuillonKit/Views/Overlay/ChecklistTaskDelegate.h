#pragma once

// Draws one checklist task row: the status badge of the tester's own run, the title (wrapped),
// the one-line summary below it, a chevron, and a divider indented like the text.

#include <QStyledItemDelegate>

namespace tavrin::quillon {

class ChecklistTaskDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRectF badge;
        QRect title;
        QRect summary;
        QRectF chevron;
    };
    static Layout layout(const QStyleOptionViewItem& option, const QModelIndex& index);
};

} // namespace tavrin::quillon
