#pragma once

// Where the parts of one table cell go inside its rectangle: the painting and the click
// test use the same places, so a click lands on what it sees.

#include "Tavrin/Projects/TableCell.h"

#include <QFont>
#include <QHash>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

namespace tavrin {

struct TableCellLayout {
    struct Part {
        QRect rect;
        std::optional<CellAction> action;
    };

    std::vector<QRect> badges;
    QRect main;
    QRect second;
    QRect detail;
    QRect check;
    std::vector<QRect> dots;
    std::vector<Part> buttons;
    QFont mainFont;
    QFont secondFont;
    QFont detailFont;

    // The fonts of the three texts; made once per text style and scale.
    struct Fonts {
        const QWidget* context = nullptr;
        double scale = 0;
        QHash<quint32, QFont> made;
        const QFont& of(const CellText& text, bool numeric);
    };

    static TableCellLayout of(const TableCell& cell, const QRect& rect, Fonts& fonts);
    // The action of the part under the point; absent where nothing acts.
    std::optional<CellAction> actionAt(const TableCell& cell, const QPoint& point) const;
};

} // namespace tavrin
