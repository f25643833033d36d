/*
 * Paints the rows of a list, measures their heights, and turns clicks on the buttons drawn in them
 * into signals. The buttons are no widgets: painting, clicks and tooltips each compute the layout
 * from the row and its rect, and agree only because they start from the same input. Pointer state
 * comes in through setHover, and the pressed button is kept by editorEvent; paintButtons reads
 * both. Heights are looked up in the model first, then by the row's shape, and measured only when
 * both have none.
 */
#include "Tavrin/DesignKit/RowDelegate.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FigureText.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/SymbolBadge.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace tavrin {

namespace {

constexpr double rowRadius = 8;
constexpr double buttonRadius = 5;
constexpr double statusDot = 8;
// Bounds the cache of heights: its keys carry the width, so every new width of the view adds more
// of them.
constexpr qsizetype maxMeasured = 4096;

// `button` must point into this very layout. An index is what can be kept from press to release,
// since each event builds a layout of its own and a pointer into the earlier one would dangle.
std::size_t buttonIndex(const RowLayout& layout, const RowLayout::Button* button)
{
    return std::size_t(button - layout.buttons.data());
}

// Returns a copy. An index whose data is not a ListRow gives a default-constructed row, not an
// error.
ListRow rowOf(const QModelIndex& index)
{
    return index.data(RowListModel::RowRole).value<ListRow>();
}

// The width rows are laid out at: the view's visible width, whatever Qt offers as the rect.
int layoutWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    // Without a view the offered rect decides; a size hint may be asked for with an empty one,
    // which gets 320.
    return option.rect.width() > 0 ? option.rect.width() : 320;
}

// Headings and empty lines are not enabled items, so Qt hands them the disabled colours: every
// line is drawn in the active ones.
QPalette activePalette(const QStyleOptionViewItem& option)
{
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    return palette;
}

// The kinds are tried in turn and the first that answers is drawn; a mark that is none of them
// gets the outline badge.
void paintMark(QPainter& painter, const QRect& frame, const RowMark& mark, const QPalette& palette)
{
    if (mark.isBusy()) {
        // Every busy row of every list at the same step: the lists tick together.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        BusyMark::paintRing(painter, QRectF(frame), BusyMark::phaseAt(elapsed), palette);
        return;
    }
    if (const QString* symbol = mark.symbolName()) {
        Icons::paint(painter, QRectF(frame), *symbol, Color::secondary(palette));
        return;
    }
    if (const QColor* color = mark.statusColor()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*color);
        painter.drawEllipse(QRectF(frame).center(), statusDot / 2, statusDot / 2);
        painter.restore();
        return;
    }
    if (const QImage* picture = mark.pictureValue()) {
        // Drawn from the frame's top left at the picture's own size, not scaled to the frame: 64
        // pixels at a device pixel ratio of 2 cover 32 units.
        painter.drawImage(QRectF(QPointF(frame.topLeft()), picture->deviceIndependentSize()), *picture);
        return;
    }
    if (const RowMark::Badge* badge = mark.badgeValue()) {
        SymbolBadge::paint(painter, QRectF(frame), badge->symbol, badge->color);
        return;
    }
    SymbolBadge::paintOutline(painter, QRectF(frame), palette);
}

// Red text that reads on the window: a late date, a count that waits for the user.
QColor alertInk(const QPalette& palette)
{
    return Color::legible(Color::systemRed(), palette.color(QPalette::Window));
}

// `fill` laid with its opacity over the opaque `base`.
QColor over(const QColor& fill, const QColor& base)
{
    const double alpha = fill.alphaF();
    // Per channel: 0 at an opacity of 0.25 over 1 gives 0 * 0.25 + 1 * 0.75 = 0.75.
    const auto mixed = [alpha](double top, double below) { return top * alpha + below * (1 - alpha); };
    return QColor::fromRgbF(float(mixed(fill.redF(), base.redF())), float(mixed(fill.greenF(), base.greenF())),
                            float(mixed(fill.blueF(), base.blueF())));
}

// The text of an action that cannot be taken on `behind`: fainter than the quiet text of one
// that can, and still readable once drawn (antialiased strokes come out fainter than their ink).
QColor unavailableInk(const QPalette& palette, const QColor& behind)
{
    return Color::legible(Color::tertiary(palette), behind, 3.5);
}

void paintText(QPainter& painter, const QRect& rect, const QFont& font, const QColor& color, const QString& text,
               int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

} // namespace

RowDelegate::RowDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

// Only stores the values and asks for no repaint, so the caller updates the rows concerned. The
// point is compared with button rects and must be in the same coordinates as the rects rows are
// painted in. An invalid index means that no row is hovered.
void RowDelegate::setHover(const QModelIndex& index, const QPoint& point)
{
    m_hoverIndex = index;
    m_hoverPoint = point;
}

// `rect` has to be the one the row is painted in; with another, the buttons are found in other
// places than they are drawn.
RowLayout RowDelegate::layoutOf(const QModelIndex& index, const QRect& rect, const QWidget* context)
{
    return RowLayout::of(rowOf(index), rect, RowFonts::of(context));
}

bool RowDelegate::choose(const QModelIndex& index, const RowLayout::Button& button)
{
    if (!button.choice.enabled)
        return false;
    const QString key = index.data(RowListModel::KeyRole).toString();
    // A negative action index marks a quick choice. The caption is read from the row's current
    // data, and an index beyond its actions yields an empty caption.
    if (button.action >= 0)
        Q_EMIT actionChosen(key, rowOf(index).actions.value(button.action).caption);
    else
        Q_EMIT quickChosen(key, button.choice.key);
    return true;
}

// Keeps one set, for the widget asked about last, and rebuilds it when the widget or the width
// differs. The reference it returns holds only until the next rebuild.
const RowDelegate::Fonts& RowDelegate::fontsFor(const QStyleOptionViewItem& option) const
{
    if (m_fonts && m_fonts->widget == option.widget) {
        const int width = m_fonts->view ? m_fonts->view->viewport()->width() : layoutWidth(option);
        if (width == m_fonts->width)
            return *m_fonts;
    }
    // Shared by all delegates, so that two of them on one model never pass it the same serial for
    // different fonts or widths.
    static int serials = 0;
    const int width = layoutWidth(option);
    RowFonts fonts = RowFonts::of(option.widget);
    // The title font's key stands for the whole set in the height cache, so the other fonts have
    // to change together with it.
    const QString key = fonts.title.key();
    m_fonts = Fonts{option.widget,
                    qobject_cast<const QAbstractItemView*>(option.widget),
                    std::move(fonts),
                    key,
                    width,
                    QString::number(width) + u'/' + key,
                    ++serials};
    return *m_fonts;
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ListRow row = rowOf(index);
    const RowFonts& fonts = fontsFor(option).fonts;
    const RowLayout layout = RowLayout::of(row, option.rect, fonts);
    const QPalette palette = activePalette(option);
    // What follows changes font, pen and opacity freely; every case has to reach the restore at
    // the end, or the next row starts with them.
    painter->save();
    switch (row.kind) {
    case ListRow::Kind::row:
        // Only an ordinary row reacts to selection and pointer; the other kinds look the same in
        // every state.
        paintItem(*painter, index, row, layout,
                  {fonts, palette, option.state.testFlag(QStyle::State_Selected),
                   m_hoverIndex.isValid() && m_hoverIndex == index});
        break;
    case ListRow::Kind::section:
        paintText(*painter, layout.title, fonts.titleOf(row), Color::secondary(palette), layout.titleText);
        // Plain links without a hover or pressed look, though editorEvent treats them like any
        // other button.
        for (const RowLayout::Button& link : layout.buttons)
            paintText(*painter, link.rect, fonts.subtitle, palette.color(QPalette::Link), link.choice.title,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        break;
    case ListRow::Kind::empty:
        if (!layout.icon.isNull())
            Icons::paint(*painter, QRectF(layout.icon), row.icon, Color::secondary(palette));
        paintText(*painter, layout.title, fonts.titleOf(row), Color::secondary(palette), layout.titleText,
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        break;
    case ListRow::Kind::warning:
        paintText(*painter, layout.title, fonts.titleOf(row), alertInk(palette), layout.titleText,
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        break;
    case ListRow::Kind::link:
        paintText(*painter, layout.title, fonts.subtitle, palette.color(QPalette::Link), layout.titleText,
                  Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        break;
    }
    painter->restore();
}

void RowDelegate::paintItem(QPainter& painter, const QModelIndex& index, const ListRow& row, const RowLayout& layout,
                            const Look& look) const
{
    const QPalette& palette = look.palette;
    // First, because all the rest is painted on top of it.
    if (const std::optional<QColor> fill = rowFill(row, look))
        Shapes::rounded(painter, QRectF(layout.background), rowRadius, *fill);
    if (row.mark) {
        painter.save();
        // Multiplied with what the painter already has: 0.5 and 0.5 draw the mark at 0.25. The
        // restore below keeps this from the texts.
        painter.setOpacity(painter.opacity() * row.mark->opacity());
        paintMark(painter, layout.mark, *row.mark, palette);
        painter.restore();
    }
    // A title with line breaks must go without TextSingleLine, under which Qt draws a break as a
    // blank.
    const bool titleWraps = layout.titleText.contains(u'\n');
    paintText(painter, layout.title, look.fonts.titleOf(row), Color::primary(palette), layout.titleText,
              titleWraps ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
    if (!layout.subtitleText.isEmpty())
        paintText(painter, layout.subtitle, look.fonts.subtitleOf(row),
                  row.subtitleLook == ListRow::SubtitleLook::alert ? alertInk(palette) : Color::secondary(palette),
                  layout.subtitleText, Qt::AlignLeft | Qt::AlignTop);
    for (const RowLayout::Pill& pill : layout.pills) {
        Shapes::rounded(painter, QRectF(pill.rect), pill.rect.height() / 2.0, Color::quaternaryFill(palette),
                        Shapes::Stroke{Color::quaternary(palette), 0.5});
        paintText(painter, pill.rect, look.fonts.pill, Color::primary(palette, 0.8), pill.text,
                  Qt::AlignCenter | Qt::TextSingleLine);
    }
    if (!layout.monoText.isEmpty())
        paintText(painter, layout.mono, look.fonts.mono, Color::secondary(palette), layout.monoText,
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    if (!layout.trailingText.isEmpty()) {
        // Only a figure that fits whole is drawn as one. A shortened text no longer equals the
        // row's own and is painted as ordinary text.
        if (row.trailingFigure && layout.trailingText == row.trailing) {
            // paintRight takes neither font nor colour, so both are set on the painter beforehand.
            painter.setFont(look.fonts.trailingOf(row));
            painter.setPen(trailingInk(row, palette));
            FigureText::paintRight(painter, layout.trailing, layout.trailingText);
        } else {
            paintText(painter, layout.trailing, look.fonts.trailingOf(row), trailingInk(row, palette),
                      layout.trailingText, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine);
        }
    }
    paintButtons(painter, index, row, layout, look);
}

QColor RowDelegate::trailingInk(const ListRow& row, const QPalette& palette)
{
    // An alert goes before any tint.
    if (row.trailingAlert)
        return alertInk(palette);
    switch (row.trailingTint) {
    case ListRow::TrailingTint::green:
        return Color::legible(Color::systemGreen(), palette.color(QPalette::Window));
    case ListRow::TrailingTint::orange:
        return Color::legible(Color::systemOrange(), palette.color(QPalette::Window));
    case ListRow::TrailingTint::none:
        break;
    }
    return Color::secondary(palette);
}

// The soft fill of a selected row, or of a selectable one under the pointer; none otherwise.
std::optional<QColor> RowDelegate::rowFill(const ListRow& row, const Look& look)
{
    // Tested first, so the pointer changes nothing about the fill of a selected row.
    if (look.selected)
        return Color::quaternary(look.palette);
    if (look.hovered && row.selectable())
        return Color::quaternaryFill(look.palette);
    return std::nullopt;
}

// Quiet text while the pointer is elsewhere; buttons while it is on the row, the one under it
// (and the one held down) stronger.
void RowDelegate::paintButtons(QPainter& painter, const QModelIndex& index, const ListRow& row, const RowLayout& layout,
                               const Look& look) const
{
    const QPalette& palette = look.palette;
    for (std::size_t at = 0; at < layout.buttons.size(); ++at) {
        const RowLayout::Button& button = layout.buttons[at];
        const std::optional<QColor>& tint = button.choice.tint;
        const bool under = look.hovered && button.rect.contains(m_hoverPoint);
        // Between clicks m_pressedButton is empty and equals no index, so nothing is drawn as
        // held.
        const bool held = m_pressedIndex == index && m_pressedButton == at;
        if (!button.symbol.isEmpty()) {
            paintSymbolButton(painter, button, look, button.choice.enabled && under, button.choice.enabled && held);
            continue;
        }
        if (!button.choice.enabled) {
            // Never a button shape, hovered or not: dimmed, and readable on the row's fill.
            const QColor window = palette.color(QPalette::Window);
            // The ink is chosen against what really lies behind the text: the translucent row fill
            // blended over the window, or the window alone.
            const std::optional<QColor> fill = rowFill(row, look);
            paintText(painter, button.rect, look.fonts.button,
                      unavailableInk(palette, fill ? over(*fill, window) : window), button.choice.title,
                      Qt::AlignCenter | Qt::TextSingleLine);
            continue;
        }
        // The tint colours the text until the pointer is on the row; from then on it colours the
        // fill.
        if (!look.hovered) {
            paintText(painter, button.rect, look.fonts.button, tint.value_or(Color::secondary(palette)),
                      button.choice.title, Qt::AlignCenter | Qt::TextSingleLine);
            continue;
        }
        QColor fill = tint.value_or(Color::quaternaryFill(palette));
        // Held comes before under, as a held button usually has the pointer on it as well.
        // darker(125) divides the brightness by 1.25: 200 becomes 160, while darker(110) leaves
        // about 181.
        if (held)
            fill = tint ? tint->darker(125) : Color::tertiary(palette);
        else if (under)
            fill = tint ? tint->darker(110) : Color::quaternary(palette);
        Shapes::rounded(painter, QRectF(button.rect), buttonRadius, fill,
                        Shapes::Stroke{Color::quaternary(palette), 0.5});
        // Chosen from the fill as darkened above, so the text suits the pressed state too.
        paintText(painter, button.rect, look.fonts.button, tint ? Color::onFill(fill) : Color::primary(palette),
                  button.choice.title, Qt::AlignCenter | Qt::TextSingleLine);
    }
}

// Borderless: the symbol alone in the quiet colour, on a soft fill while the pointer is on it.
void RowDelegate::paintSymbolButton(QPainter& painter, const RowLayout::Button& button, const Look& look, bool under,
                                    bool held)
{
    const QPalette& palette = look.palette;
    // The caller passes both flags as false for an unavailable button, which therefore never gets
    // a fill.
    if (held || under)
        Shapes::rounded(painter, QRectF(button.rect), buttonRadius,
                        held ? Color::quaternary(palette) : Color::quaternaryFill(palette));
    const QColor ink = button.choice.enabled ? Color::secondary(palette)
                                             : unavailableInk(palette, palette.color(QPalette::Window));
    QRectF symbol(0, 0, RowLayout::symbolSide, RowLayout::symbolSide);
    symbol.moveCenter(QRectF(button.rect).center());
    Icons::paint(painter, symbol, button.symbol, ink);
}

// A row of a RowListModel keeps the height it was measured at until its shape changes, so that
// laying out a long list again after one row changed measures that row alone. Lines of one shape
// are equally tall: each shape is measured once per width and text size, so that a first layout
// measures its few distinct subtitles, not every row.
QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Fonts& fonts = fontsFor(option);
    // Null when the view shows the rows through a proxy model; the cache by shape then does the
    // work alone.
    const auto* model = qobject_cast<const RowListModel*>(index.model());
    if (model) {
        // A negative height means that none is kept for this row and serial.
        if (const int kept = model->measuredHeight(index.row(), fonts.serial); kept >= 0)
            return QSize(fonts.width, kept);
    }
    // The same shape at 320 and at 400 wide makes two keys, so a height never serves a width it
    // was not measured at.
    const QString key = index.data(RowListModel::ShapeRole).toString() + u'@' + fonts.context;
    auto height = m_heights.constFind(key);
    if (height == m_heights.cend()) {
        // Dropped whole rather than trimmed. This invalidates the iterator of the lookup, which
        // the insert below replaces.
        if (m_heights.size() > maxMeasured)
            m_heights.clear();
        height = m_heights.insert(key, RowLayout::height(rowOf(index), fonts.width, fonts.fonts));
    }
    // Done after a hit by shape too, so the next hint for this row need not build the key again.
    if (model)
        model->rememberHeight(index.row(), fonts.serial, *height);
    return QSize(fonts.width, *height);
}

bool RowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const RowLayout layout = RowLayout::of(rowOf(index), option.rect, RowFonts::of(option.widget));
    const RowLayout::Button* button = layout.buttonAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        // A click counts only when press and release meet the same button of the same row; sliding
        // off before the release cancels it. It is worked out before the state is cleared below,
        // and it implies a button, so the next test may dereference it.
        const bool pressedHere = m_pressedIndex == index && button && m_pressedButton == buttonIndex(layout, button);
        // Cleared on every release that arrives here, also one beside the buttons or of another
        // mouse button, so that no button stays drawn as held.
        m_pressedIndex = QPersistentModelIndex();
        m_pressedButton.reset();
        if (!pressedHere || !button->choice.enabled || mouse->button() != Qt::LeftButton)
            return button != nullptr;
        // The choice may change the rows under this very event: it is ours, and handled, first.
        mouse->accept();
        // The button lives in this call's own layout, so it lasts even when a receiver of the
        // signal removes the row. Nothing here reads the index afterwards.
        choose(index, *button);
        return true;
    }
    if (!button)
        return false;
    // A double click arrives as press, release, double click, release. The third does not mark a
    // button as pressed, so the last release chooses nothing and the action runs once.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && button->choice.enabled) {
        // Kept as a persistent index, which follows its row when others are inserted or removed
        // above it before the release.
        m_pressedIndex = index;
        m_pressedButton = buttonIndex(layout, button);
    }
    return true; // a press on a button, an unavailable one too, selects nothing
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ListRow row = rowOf(index);
    const RowLayout layout = RowLayout::of(row, option.rect, RowFonts::of(option.widget));
    QString tip;
    // A button under the pointer decides alone: if it has no tooltip, the row's is not shown in
    // its place.
    if (const RowLayout::Button* button = layout.buttonAt(event->pos()))
        tip = button->choice.tooltip;
    else if (row.kind == ListRow::Kind::row && (layout.titleCut || layout.subtitleCut))
        tip = index.data(Qt::ToolTipRole).toString(); // what was cut, before what the row does
    else if (row.kind == ListRow::Kind::row)
        tip = row.tooltip;
    if (tip.isEmpty()) {
        // Takes away a tip still showing from a neighbouring button or row.
        QToolTip::hideText();
        return false;
    }
    // Given the row's rect, Qt hides the tip once the pointer leaves the row.
    QToolTip::showText(event->globalPos(), tip, view, option.rect);
    return true;
}

} // namespace tavrin
