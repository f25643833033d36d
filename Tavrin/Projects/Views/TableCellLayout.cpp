/*
 * Works out where the parts of a table cell lie and which action a point in it hits.
 * TableCellLayout::of() picks the fonts, then fills in the rectangles for the cell's kind; the
 * others stay unset. actionAt() tests a point against those rectangles, so it needs the same cell
 * the layout was made from. Fonts caches the fonts for one text scale at a time.
 */
#include "Tavrin/Projects/Views/TableCellLayout.h"

#include "Tavrin/DesignKit/Typography.h"

#include <QFontMetrics>

namespace tavrin {

namespace {

constexpr int padding = 4;
constexpr int badgeGap = 4;
constexpr int steeringGap = 6;
// The icons and their gaps a little tighter than the Mac's, so that five fit the column.
constexpr int buttonGap = 12;

QFont::Weight weightOf(CellWeight weight)
{
    switch (weight) {
    case CellWeight::Medium:
        return QFont::Medium;
    case CellWeight::Semibold:
        return QFont::DemiBold;
    case CellWeight::Regular:
        break;
    }
    return QFont::Normal;
}

int scaled(const TableCellLayout::Fonts& fonts, double size)
{
    // Icon and dot sizes grow with the text scale; the padding and the gaps named above are fixed
    // pixels.
    return qRound(size * fonts.scale);
}

void layoutText(TableCellLayout& made, const TableCell& cell, const QRect& box, const TableCellLayout::Fonts& fonts)
{
    const int badge = scaled(fonts, 13);
    int x = box.left();
    for (size_t i = 0; i < cell.badges.size(); ++i) {
        made.badges.emplace_back(x, box.center().y() - badge / 2, badge, badge);
        // At scale 1 each badge moves the text by 13 + 4 = 17 pixels, so two badges move it by 34.
        x += badge + badgeGap;
    }
    // The gap is there only if a second or detail text follows the main one.
    const int gap = cell.second.text.isEmpty() && cell.detail.text.isEmpty() ? 0 : steeringGap;
    const QFontMetrics mainMetrics(made.mainFont);
    // The extra pixel leaves room for rounding in the measured width, and the upper bound keeps
    // the text inside the box.
    const int mainWidth = std::min(mainMetrics.horizontalAdvance(cell.main.text) + 1, std::max(0, box.right() - x));
    if (cell.align == CellAlign::Leading || gap > 0)
        made.main = QRect(x, box.top(), mainWidth, box.height());
    else
        made.main = QRect(x, box.top(), std::max(0, box.right() - x + 1), box.height());
    x = made.main.right() + 1 + gap;
    if (!cell.second.text.isEmpty()) {
        const int width = std::min(QFontMetrics(made.secondFont).horizontalAdvance(cell.second.text) + 1,
                                   std::max(0, box.right() - x));
        made.second = QRect(x, box.top(), width, box.height());
        x = made.second.right() + 1 + steeringGap;
    }
    if (!cell.detail.text.isEmpty())
        made.detail = QRect(x, box.top(), std::max(0, box.right() - x + 1), box.height());
}

} // namespace

const QFont& TableCellLayout::Fonts::of(const CellText& text, bool numeric)
{
    const double now = Typography::scaleOf(context);
    // Cached fonts were made for the old scale, so a change drops them all. The returned reference
    // points into this cache and must not be kept across a later call.
    if (now != scale) {
        made.clear();
        scale = now;
    }
    // Numeric cells share key 0, as their font ignores the text's size and weight. Other keys have
    // the lowest bit set and so never equal 0; the size is stored in quarter points from bit 4 up,
    // so 13 becomes 52.
    const quint32 key = numeric ? 0u : (quint32(qRound(text.size * 4)) << 4) | quint32(text.weight) << 1 | 1u;
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(
            key, numeric ? bfont(context, TextStyle::body) : bfont(context, text.size, weightOf(text.weight)));
    return *found;
}

TableCellLayout TableCellLayout::of(const TableCell& cell, const QRect& rect, Fonts& fonts)
{
    TableCellLayout made;
    const QRect box = rect.adjusted(padding, 0, -padding, 0);
    // Fetch the fonts before the switch: Fonts::of() also refreshes fonts.scale, which scaled()
    // uses for the sizes below.
    made.mainFont = fonts.of(cell.main, cell.numeric);
    made.secondFont = fonts.of(cell.second, false);
    made.detailFont = fonts.of(cell.detail, false);
    switch (cell.kind) {
    case TableCell::Kind::Empty:
        break;
    case TableCell::Kind::Text:
        layoutText(made, cell, box, fonts);
        break;
    case TableCell::Kind::Check: {
        const int side = scaled(fonts, 14);
        made.check = QRect(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        break;
    }
    case TableCell::Kind::Dots: {
        const int dot = scaled(fonts, 6);
        // At scale 1 a dot is 6 wide and the step 8, so the five dots start at 0, 8, 16, 24 and 32
        // from the left edge.
        const int step = dot + scaled(fonts, 2);
        for (int i = 0; i < 5; ++i)
            made.dots.emplace_back(box.left() + i * step, box.center().y() - dot / 2, dot, dot);
        break;
    }
    case TableCell::Kind::Buttons: {
        const int side = scaled(fonts, 14);
        int x = box.left();
        for (const CellButton& button : cell.buttons) {
            made.buttons.push_back({QRect(x, box.center().y() - side / 2, side, side), button.action});
            // At scale 1 five buttons need 5 * 14 + 4 * 12 = 118 pixels.
            x += side + buttonGap;
        }
        break;
    }
    }
    return made;
}

std::optional<CellAction> TableCellLayout::actionAt(const TableCell& cell, const QPoint& point) const
{
    for (const Part& button : buttons)
        if (button.action && button.rect.adjusted(-3, -3, 3, 3).contains(point))
            return button.action;
    if (cell.kind == TableCell::Kind::Check && check.adjusted(-4, -4, 4, 4).contains(point))
        return cell.mainAction;
    // Just the main text reacts here; badges, second and detail text lie outside its rectangle and
    // give no action.
    if (cell.kind == TableCell::Kind::Text && cell.mainAction && main.contains(point))
        return cell.mainAction;
    return std::nullopt;
}

} // namespace tavrin
