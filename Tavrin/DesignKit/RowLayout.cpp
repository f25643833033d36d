#include "Tavrin/DesignKit/RowLayout.h"

#include "Tavrin/DesignKit/FigureText.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/PlatformText.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrin {

namespace {

// The measures of the row vocabulary in pixels; the text inside them follows the text size.
constexpr int side = 10; // left and right padding
constexpr int rowPadding = 9; // above and below an item
constexpr int markFrame = 16;
constexpr int markAbove = 1;
constexpr int markGap = 10; // between the mark and the title
constexpr int lineGap = 2; // between title and subtitle
constexpr int buttonsAbove = 6;
constexpr int buttonGap = 4;
constexpr int buttonPadding = 8; // left and right inside a button
constexpr int pillPadding = 8;
constexpr int pillGap = 4;
constexpr int pillsBeforeTitle = 8;
constexpr int sectionAbove = 14;
constexpr int sectionBelow = 4;
constexpr int messagePadding = 10;
constexpr int iconSide = 15;
constexpr int iconGap = 6;
constexpr int linkAbove = 10;
constexpr int linkBelow = 6;
constexpr int endPaddingX = 4; // around an action's symbol at the trailing end, inside its button
constexpr int endPaddingY = 3;
constexpr int endGap = 8; // between the texts and the symbols

// Whether the row keeps the mark's place at its left: it has a mark, or lines up with rows that do.
bool keepsMarkPlace(const ListRow& row)
{
    return row.mark || row.markSpace;
}

// A picture takes the side its size asks; the other marks the common frame.
int markSide(const ListRow& row)
{
    const QImage* picture = row.mark ? row.mark->pictureValue() : nullptr;
    return picture ? std::max(markFrame, int(std::ceil(picture->deviceIndependentSize().height()))) : markFrame;
}

int textLeft(const ListRow& row, const QRect& rect)
{
    return rect.left() + side + (keepsMarkPlace(row) ? markSide(row) + markGap : 0);
}

// Text broken into lines, and whether its end had to be cut.
struct Wrapped {
    QStringList lines;
    bool cut = false;
};

// The text broken into lines of `width`, at most `limit` of them, the last one cut with an
// ellipsis when text is left over.
Wrapped wrapped(const QFont& font, const QString& text, int width, int limit)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Wrapped result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (result.lines.size() == limit - 1) {
            const QString rest = text.mid(line.textStart());
            const QString shown = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            result.lines << shown;
            result.cut = shown != rest;
            break;
        }
        result.lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

int wrappedHeight(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX), Qt::TextWordWrap, text).height();
}

// An action's button as a choice: its caption as the title, both in this desktop's words (the
// action itself is told by its caption as written).
QuickChoice choiceOf(const RowAction& action)
{
    return {.title = PlatformText::shown(action.caption),
            .tooltip = PlatformText::shown(action.tooltip),
            .enabled = action.enabled};
}

// The buttons laid out from `origin`, wrapping at `right`.
std::vector<RowLayout::Button> flowButtons(const ListRow& row, QPoint origin, int right, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 6;
    std::vector<RowLayout::Button> buttons;
    int x = origin.x();
    int y = origin.y();
    const int widest = std::max(right - origin.x(), 2 * buttonPadding + 1);
    for (const QuickChoice& choice : row.quick)
        buttons.push_back({{}, choice, -1});
    for (int at = 0; at < row.actions.size(); ++at) {
        const RowAction& action = row.actions.at(at);
        if (!action.symbol.isEmpty())
            continue; // at the trailing end
        buttons.push_back({{}, choiceOf(action), at});
    }
    for (RowLayout::Button& button : buttons) {
        // A button wider than the whole line (a long title) is cut; its tooltip says it all.
        button.choice.title = metrics.elidedText(button.choice.title, Qt::ElideRight, widest - 2 * buttonPadding);
        const int width = metrics.horizontalAdvance(button.choice.title) + 2 * buttonPadding;
        if (x != origin.x() && x + width > right) {
            x = origin.x();
            y += height + buttonGap;
        }
        button.rect = QRect(x, y, width, height);
        x += width + buttonGap;
    }
    return buttons;
}

// The actions drawn as symbols, from `right` leftwards in their order, at the top of the line;
// their height is settled once the texts beside them are.
std::vector<RowLayout::Button> endButtons(const ListRow& row, int right)
{
    std::vector<RowLayout::Button> buttons;
    const QSize size(RowLayout::symbolSide + 2 * endPaddingX, RowLayout::symbolSide + 2 * endPaddingY);
    for (int at = int(row.actions.size()) - 1; at >= 0; --at) {
        const RowAction& action = row.actions.at(at);
        if (action.symbol.isEmpty())
            continue;
        right -= size.width();
        buttons.insert(buttons.begin(), {QRect(QPoint(right, 0), size), choiceOf(action), at, action.symbol});
        right -= buttonGap;
    }
    return buttons;
}

int titleLineHeight(const ListRow& row, const RowFonts& fonts)
{
    int height = QFontMetrics(fonts.titleOf(row)).height();
    if (keepsMarkPlace(row))
        height = std::max(height, markSide(row) + markAbove);
    if (!row.pills.isEmpty())
        height = std::max(height, QFontMetrics(fonts.pill).height() + 4);
    return height;
}

// The title in `width` beside the pills, on as many lines as the row allows.
void layTitle(RowLayout& layout, const ListRow& row, QRect line, const RowFonts& fonts)
{
    const QFont font = fonts.titleOf(row);
    const QFontMetrics metrics(font);
    layout.title = line;
    if (row.titleLines <= 1) {
        layout.titleText = metrics.elidedText(row.title, Qt::ElideRight, line.width());
        layout.titleCut = layout.titleText != row.title;
        return;
    }
    const Wrapped title = wrapped(font, row.title, std::max(line.width(), 1), row.titleLines);
    layout.titleText = title.lines.join(u'\n');
    layout.titleCut = title.cut;
    if (title.lines.size() > 1) {
        // The first line where a single one stands, the others below it.
        layout.title = QRect(line.left(), line.top() + (line.height() - metrics.height()) / 2, line.width(),
                             int(title.lines.size() - 1) * metrics.lineSpacing() + metrics.height());
    }
}

RowLayout itemLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    const int top = rect.top() + rowPadding;
    const int left = textLeft(row, rect);
    std::vector<RowLayout::Button> ends = endButtons(row, rect.right() - side + 1);
    const int right = ends.empty() ? rect.right() - side + 1 : ends.front().rect.left() - endGap;
    const int lineHeight = titleLineHeight(row, fonts);
    layout.mark = QRect(rect.left() + side, top + markAbove, markSide(row), markSide(row));

    // The trailing text at the right edge, taking at most half the line; pills to its left.
    int pillsLeft = right;
    if (!row.trailing.isEmpty()) {
        const QFontMetrics metrics(fonts.trailingOf(row));
        // One pixel over the measured advance: painting rounds sub-pixel widths up.
        const int natural = (row.trailingFigure ? FigureText::width(metrics, row.trailing)
                                                : metrics.horizontalAdvance(row.trailing))
            + 1;
        const int width = std::min(natural, std::max((right - left) / 2, 0));
        layout.trailing = QRect(right - width, top + (lineHeight - metrics.height()) / 2, width, metrics.height());
        layout.trailingText = width < natural ? metrics.elidedText(row.trailing, Qt::ElideRight, width) : row.trailing;
        pillsLeft = layout.trailing.left() - pillsBeforeTitle;
    }
    // Pills leftwards from there, in their order.
    const QFontMetrics pillMetrics(fonts.pill);
    const int pillsRight = pillsLeft;
    for (auto text = row.pills.crbegin(); text != row.pills.crend(); ++text) {
        const int width = pillMetrics.horizontalAdvance(*text) + 2 * pillPadding;
        const int height = pillMetrics.height() + 4;
        pillsLeft -= width;
        layout.pills.insert(layout.pills.begin(),
                            {QRect(pillsLeft, top + (lineHeight - height) / 2, width, height), *text});
        pillsLeft -= pillGap;
    }
    const int titleRight = row.pills.isEmpty() ? pillsRight : pillsLeft + pillGap - pillsBeforeTitle;
    layTitle(layout, row, QRect(left, top, std::max(titleRight - left, 0), lineHeight), fonts);

    int bottom = std::max(top + lineHeight, layout.title.bottom() + 1);
    if (!row.subtitle.isEmpty()) {
        const int width = std::max(right - left, 1);
        const QFont font = fonts.subtitleOf(row);
        const Wrapped subtitle = wrapped(font, row.subtitle, width, row.subtitleLines);
        layout.subtitle = QRect(left, bottom + lineGap, width,
                                int(subtitle.lines.size()) * QFontMetrics(font).lineSpacing());
        layout.subtitleText = subtitle.lines.join(u'\n');
        layout.subtitleCut = subtitle.cut;
        bottom = layout.subtitle.bottom() + 1;
    }
    if (!row.mono.isEmpty()) {
        const QFontMetrics metrics(fonts.mono);
        const int width = std::max(right - left, 1);
        layout.mono = QRect(left, bottom + lineGap, width, metrics.height());
        layout.monoText = metrics.elidedText(row.mono, Qt::ElideRight, width);
        bottom = layout.mono.bottom() + 1;
    }
    // A symbol stands for the whole line, as do the symbols at its end: centred beside the texts.
    const auto centred = [top, bottom](int height) { return top + (bottom - top - height) / 2; };
    if (row.mark && row.mark->symbolName())
        layout.mark.moveTop(centred(markFrame));
    for (RowLayout::Button& button : ends)
        button.rect.moveTop(centred(button.rect.height()));
    if (!row.quick.isEmpty() || !row.actions.isEmpty())
        // Their quiet text lines up with the title; the button shape reaches out around it.
        layout.buttons = flowButtons(row, QPoint(left - buttonPadding, bottom + buttonsAbove), right, fonts.button);
    layout.buttons.insert(layout.buttons.end(), ends.begin(), ends.end());
    return layout;
}

RowLayout messageLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    int left = rect.left() + messagePadding;
    const int top = rect.top() + messagePadding;
    if (row.kind == ListRow::Kind::empty && !row.icon.isEmpty()) {
        const int firstLine = QFontMetrics(fonts.titleOf(row)).height();
        layout.icon = QRect(left, top + (firstLine - iconSide) / 2, iconSide, iconSide);
        left += iconSide + iconGap;
    }
    const int width = std::max(rect.right() - messagePadding + 1 - left, 1);
    layout.titleText = PlatformText::shown(row.title);
    layout.title = QRect(left, top, width, wrappedHeight(fonts.titleOf(row), layout.titleText, width));
    return layout;
}

// The link's text in the list's text face at its regular weight, inset like a row's padding;
// the text is the button.
RowLayout linkLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    const QFontMetrics metrics(fonts.subtitle);
    const int room = std::max(rect.width() - 2 * side, 1);
    const int width = std::min(metrics.horizontalAdvance(row.title) + 1, room);
    layout.title = QRect(rect.left() + side, rect.top() + linkAbove, width, metrics.height());
    layout.titleText = metrics.elidedText(row.title, Qt::ElideRight, width);
    layout.buttons.push_back({layout.title, QuickChoice{.title = layout.titleText}, 0});
    return layout;
}

// A heading, with its first action (if any) as a link at its trailing end: what the heading's
// whole group is offered ("revoke all…").
RowLayout sectionLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    const QFontMetrics metrics(fonts.titleOf(row));
    int right = rect.right() - side + 1;
    const int top = rect.top() + sectionAbove;
    if (!row.actions.isEmpty()) {
        const QFontMetrics linkMetrics(fonts.subtitle);
        const QString caption = PlatformText::shown(row.actions.constFirst().caption);
        const int width = std::min(linkMetrics.horizontalAdvance(caption) + 1, std::max((right - rect.left()) / 2, 1));
        const QRect link(right - width, top + (metrics.height() - linkMetrics.height()) / 2, width,
                         linkMetrics.height());
        QuickChoice choice = choiceOf(row.actions.constFirst());
        choice.title = linkMetrics.elidedText(caption, Qt::ElideRight, width);
        layout.buttons.push_back({link, choice, 0});
        right = link.left() - endGap;
    }
    layout.title = QRect(rect.left() + side, top, std::max(right - rect.left() - side, 0), metrics.height());
    layout.titleText = metrics.elidedText(PlatformText::shown(row.title), Qt::ElideRight, layout.title.width());
    return layout;
}

} // namespace

RowFonts RowFonts::of(const QWidget* context)
{
    return {bfont(context, 13, QFont::DemiBold),
            bfont(context, 12),
            bfont(context, 12, QFont::DemiBold),
            bfont(context, 11, QFont::DemiBold),
            bfont(context, 13),
            bfont(context, 11, QFont::Medium),
            bfont(context, TextStyle::caption),
            bfont(context, 11),
            bfont(context, 11, QFont::DemiBold),
            bfont(context, 11, QFont::Normal, FontDesign::monospaced),
            bfont(context, 12),
            Typography::scaleOf(context)};
}

QFont RowFonts::trailingOf(const ListRow& row) const
{
    if (row.trailingStrong())
        return trailingAlert;
    return row.trailingFigure ? figure : trailing;
}

QFont RowFonts::titleOf(const ListRow& row) const
{
    // A heading's and an empty line's text keep their weight in any style.
    const auto styled = [this, &row](const QFont& plain) {
        if (!row.titleStyle)
            return plain;
        QFont font = Typography::font(*row.titleStyle, false, scale);
        font.setWeight(plain.weight());
        return font;
    };
    switch (row.kind) {
    case ListRow::Kind::section:
        return styled(section);
    case ListRow::Kind::empty:
    case ListRow::Kind::warning:
        return styled(message);
    case ListRow::Kind::row:
    case ListRow::Kind::link:
        break;
    }
    if (!row.titleStyle && row.titleWeight == title.weight())
        return title;
    QFont font = row.titleStyle ? Typography::font(*row.titleStyle, false, scale) : title;
    font.setWeight(row.titleWeight);
    return font;
}

QFont RowFonts::subtitleOf(const ListRow& row) const
{
    const bool strong = row.subtitleLook == ListRow::SubtitleLook::strong;
    if (!row.subtitleStyle)
        return strong ? subtitleStrong : subtitle;
    QFont font = Typography::font(*row.subtitleStyle, false, scale);
    if (strong)
        font.setWeight(subtitleStrong.weight());
    return font;
}

RowLayout RowLayout::of(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    switch (row.kind) {
    case ListRow::Kind::row:
        return itemLayout(row, rect, fonts);
    case ListRow::Kind::section:
        return sectionLayout(row, rect, fonts);
    case ListRow::Kind::link:
        return linkLayout(row, rect, fonts);
    case ListRow::Kind::empty:
    case ListRow::Kind::warning:
        break;
    }
    return messageLayout(row, rect, fonts);
}

int RowLayout::height(const ListRow& row, int width, const RowFonts& fonts)
{
    const QRect rect(0, 0, width, 0);
    switch (row.kind) {
    case ListRow::Kind::row: {
        const RowLayout layout = itemLayout(row, rect, fonts);
        int bottom = layout.title.bottom();
        for (const QRect& part : {layout.subtitle, layout.mono, layout.mark})
            bottom = part.isNull() ? bottom : std::max(bottom, part.bottom());
        for (const Button& button : layout.buttons)
            bottom = std::max(bottom, button.rect.bottom());
        return bottom + 1 + rowPadding;
    }
    case ListRow::Kind::section:
        return sectionAbove + QFontMetrics(fonts.titleOf(row)).height() + sectionBelow;
    case ListRow::Kind::link:
        return linkAbove + QFontMetrics(fonts.subtitle).height() + linkBelow;
    case ListRow::Kind::empty:
    case ListRow::Kind::warning:
        break;
    }
    const RowLayout layout = messageLayout(row, rect, fonts);
    const int bottom = std::max(layout.title.bottom(), layout.icon.isNull() ? 0 : layout.icon.bottom());
    return bottom + 1 + messagePadding;
}

const RowLayout::Button* RowLayout::buttonAt(const QPoint& point) const
{
    const auto found = std::find_if(buttons.begin(), buttons.end(),
                                    [&point](const Button& button) { return button.rect.contains(point); });
    return found == buttons.end() ? nullptr : &*found;
}

} // namespace tavrin
