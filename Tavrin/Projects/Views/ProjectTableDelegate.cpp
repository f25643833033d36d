/*
 * Draws each table cell from the TableCell the model hands out and maps mouse positions back to
 * the parts of that cell. Painting, clicks and tooltips all compute a TableCellLayout from the
 * same cell, rectangle and fonts, which keeps the clickable areas on top of what is drawn. Nothing
 * about a cell is kept between calls, so a change in the model shows at the next paint. A click
 * does not change the model here; it leaves as the actionClicked signal.
 */
#include "Tavrin/Projects/Views/ProjectTableDelegate.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "common/PlatformText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrin {

namespace {

TableCell cellAt(const QModelIndex& index)
{
    return index.data(ProjectTableModel::CellRole).value<TableCell>();
}

// Shortens the text with an ellipsis to the width of its rectangle. A part the layout gave no
// width is skipped. The font and pen set here stay on the painter, so the caller has to save and
// restore it.
void drawText(QPainter& painter, const QRect& rect, const CellText& text, const QFont& font, Qt::Alignment align,
              const QPalette& palette)
{
    if (rect.width() <= 0 || text.text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(inkColor(text.ink, palette));
    const QString shown = QFontMetrics(font).elidedText(text.text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

Qt::Alignment alignmentOf(CellAlign align)
{
    switch (align) {
    case CellAlign::Center:
        return Qt::AlignHCenter;
    case CellAlign::Trailing:
        return Qt::AlignRight;
    case CellAlign::Leading:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

QColor inkColor(Ink ink, const QPalette& palette)
{
    switch (ink) {
    case Ink::Label:
        return Color::primary(palette);
    case Ink::Secondary:
        return Color::secondary(palette);
    case Ink::Tertiary:
        return Color::tertiary(palette);
    case Ink::Quaternary:
        return Color::quaternary(palette);
    case Ink::Green:
        return Color::systemGreen();
    case Ink::Orange:
        return Color::systemOrange();
    case Ink::Red:
        return Color::systemRed();
    case Ink::Purple:
        return Color::systemPurple();
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new ink is not handled.
    return Color::primary(palette);
}

ProjectTableDelegate::ProjectTableDelegate(QWidget* view) : QStyledItemDelegate(view), m_view(view)
{
    m_fonts.context = view;
}

TableCellLayout ProjectTableDelegate::layoutOf(const TableCell& cell, const QRect& rect) const
{
    return TableCellLayout::of(cell, rect, m_fonts);
}

void ProjectTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row's background (alternating, selection) as the style draws it, without its text.
    QStyleOptionViewItem background = option;
    // This fills in the model's display text, which is the cell's main text. It is cleared next,
    // since the style would otherwise draw it underneath the text painted below.
    initStyleOption(&background, index);
    background.text.clear();
    QStyle* style = background.widget ? background.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const TableCell cell = cellAt(index);
    // An empty cell still gets its background, so the selection and the alternating colours run
    // unbroken across the row.
    if (cell.kind == TableCell::Kind::Empty)
        return;
    const TableCellLayout layout = layoutOf(cell, option.rect);
    // The view uses one painter for many cells; without the save and restore the hints, font, pen
    // and brush set here would carry over into the next cell.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    paintText(*painter, cell, layout, option);
    paintMarks(*painter, cell, layout, option);
    painter->restore();
}

void ProjectTableDelegate::paintText(QPainter& painter, const TableCell& cell, const TableCellLayout& layout,
                                     const QStyleOptionViewItem& option) const
{
    if (cell.kind != TableCell::Kind::Text)
        return;
    // Badges are matched by position: the layout must hold at least one rectangle for each badge
    // of the cell.
    for (size_t i = 0; i < cell.badges.size(); ++i)
        Icons::paint(painter, layout.badges[i], cell.badges[i].symbol, inkColor(cell.badges[i].ink, option.palette));
    drawText(painter, layout.main, cell.main, layout.mainFont, alignmentOf(cell.align), option.palette);
    drawText(painter, layout.second, cell.second, layout.secondFont, Qt::AlignLeft, option.palette);
    drawText(painter, layout.detail, cell.detail, layout.detailFont, Qt::AlignLeft, option.palette);
}

void ProjectTableDelegate::paintMarks(QPainter& painter, const TableCell& cell, const TableCellLayout& layout,
                                      const QStyleOptionViewItem& option) const
{
    const QPalette& palette = option.palette;
    if (cell.kind == TableCell::Kind::Check) {
        // The check box is only a drawing in the style's look, with its state taken from the cell;
        // there is no button widget behind it.
        QStyleOptionButton box;
        box.rect = layout.check;
        box.palette = option.palette;
        box.state = QStyle::State_Enabled | (cell.checked ? QStyle::State_On : QStyle::State_Off);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
    }
    // Circles below cell.dots are filled stronger and the rest fainter: with dots at 2, circles 0
    // and 1 take the secondary colour and those from 2 on the quaternary one. The pen is switched
    // off so that the circles get no outline.
    for (size_t i = 0; i < layout.dots.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(int(i) < cell.dots ? Color::secondary(palette) : Color::quaternary(palette));
        painter.drawEllipse(layout.dots[i]);
    }
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        // Layout and cell share the button's index, so a button without a symbol is skipped in
        // drawing but keeps its place, and the later ones still match their rectangles.
        const CellButton& button = cell.buttons[i];
        if (!button.symbol.isEmpty())
            Icons::paint(painter, layout.buttons[i].rect, button.symbol, Color::secondary(palette));
    }
}

// Keeps the base height and sets the width from the main text and the badges; the second and
// detail texts do not count. A main text 60 pixels wide with two badges gives 60 + 8 + 2 * 17 =
// 102.
QSize ProjectTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const TableCell cell = cellAt(index);
    const QFontMetrics metrics(m_fonts.of(cell.main, cell.numeric));
    size.setWidth(metrics.horizontalAdvance(cell.main.text) + 8 + int(cell.badges.size()) * 17);
    return size;
}

bool ProjectTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // Acts on the release of the left button; a release that hits no action returns false and so
    // stays unhandled. Events of other types go to the base class.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const std::optional<CellAction> action = actionAt(index, option.rect, mouse->position().toPoint());
    if (!action)
        return false;
    Q_EMIT actionClicked(index, *action, mouse->globalPosition().toPoint());
    return true;
}

// Lays the cell out again for the given rectangle, so `rect` and the point must be in the same
// viewport coordinates that painting uses.
std::optional<CellAction> ProjectTableDelegate::actionAt(const QModelIndex& index, const QRect& rect,
                                                         QPoint viewportPoint) const
{
    const TableCell cell = cellAt(index);
    return layoutOf(cell, rect).actionAt(cell, viewportPoint);
}

bool ProjectTableDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const TableCell cell = cellAt(index);
    const TableCellLayout layout = layoutOf(cell, option.rect);
    // The most specific text wins: the cell's tooltip is the start, a badge under the pointer
    // replaces it, and a button replaces both. A part with an empty text also replaces it, and
    // then no tooltip shows.
    QString tip = cell.tooltip;
    for (size_t i = 0; i < layout.badges.size(); ++i)
        if (layout.badges[i].contains(event->pos()))
            tip = cell.badges[i].description;
    for (size_t i = 0; i < layout.buttons.size(); ++i)
        if (layout.buttons[i].rect.contains(event->pos()))
            tip = cell.buttons[i].text;
    if (tip.isEmpty()) {
        // Hides a tooltip left over from a neighbouring cell, and reports the event as handled.
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), PlatformText::shown(tip), view);
    return true;
}

} // namespace tavrin
