#pragma once

// Draws a KitRows row: the title (semibold when emphasised) with its figure at the right, the
// caption lines below it in the secondary colour, and a divider under the row.

#include <QStyledItemDelegate>

namespace tavrin::quillon {

class KitRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Layout {
        QRect title;
        QRect trailing;
        QRect subtitle;
        int height = 0;
    };
    static Layout layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width);
};

} // namespace tavrin::quillon
