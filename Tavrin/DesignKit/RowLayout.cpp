#include "Tavrin/DesignKit/RowLayout.h"

#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace tavrin {

namespace {

// The measures of the row vocabulary in pixels; the text inside them follows the text size.
constexpr int side = 10; // left and right padding
constexpr int rowPadding = 9; // above and below an item
constexpr int markFrame = 16;
constexpr int markAbove = 1;
constexpr int markGap = 10; // between the mark and the title
constexpr int lineGap = 2; // between title and subtitle
constexpr int subtitleLines = 2;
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

int textLeft(const QRect& rect)
{
    return rect.left() + side + markFrame + markGap;
}

// The text broken into lines of `width`, at most `limit` of them, the last one cut with an
// ellipsis when text is left over.
QStringList wrapped(const QFont& font, const QString& text, int width, int limit)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == limit - 1) {
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int wrappedHeight(const QFont& font, const QString& text, int width)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX), Qt::TextWordWrap, text).height();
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
    if (row.quick) {
        for (const QuickVerdicts::Choice& choice : QuickVerdicts::offered(row.quick->proposed, row.quick->mergeTarget))
            buttons.push_back({{}, choice, -1, true});
    }
    for (int at = 0; at < row.actions.size(); ++at) {
        const RowAction& action = row.actions.at(at);
        buttons.push_back(
            {{}, QuickVerdicts::Choice{.title = action.caption, .tooltip = action.tooltip}, at, action.enabled});
    }
    for (RowLayout::Button& button : buttons) {
        // A button wider than the whole line (a long merge target) is cut; its tooltip says it all.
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

int titleLineHeight(const ListRow& row, const RowFonts& fonts)
{
    int height = std::max(QFontMetrics(fonts.title).height(), markFrame + markAbove);
    if (!row.pills.isEmpty())
        height = std::max(height, QFontMetrics(fonts.pill).height() + 4);
    return height;
}

RowLayout itemLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    const int top = rect.top() + rowPadding;
    const int left = textLeft(rect);
    const int right = rect.right() - side + 1;
    const int lineHeight = titleLineHeight(row, fonts);
    layout.mark = QRect(rect.left() + side, top + markAbove, markFrame, markFrame);

    // The trailing text at the right edge, taking at most half the line; pills to its left.
    int pillsLeft = right;
    if (!row.trailing.isEmpty()) {
        const QFontMetrics metrics(row.trailingAlert ? fonts.trailingAlert : fonts.trailing);
        // One pixel over the measured advance: painting rounds sub-pixel widths up.
        const int natural = metrics.horizontalAdvance(row.trailing) + 1;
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
    const QFontMetrics titleMetrics(fonts.title);
    layout.title = QRect(left, top, std::max(titleRight - left, 0), lineHeight);
    layout.titleText = titleMetrics.elidedText(row.title, Qt::ElideRight, layout.title.width());

    int bottom = top + lineHeight;
    if (!row.subtitle.isEmpty()) {
        const int width = std::max(right - left, 1);
        const QStringList lines = wrapped(fonts.subtitle, row.subtitle, width, subtitleLines);
        layout.subtitle = QRect(left, bottom + lineGap, width,
                                int(lines.size()) * QFontMetrics(fonts.subtitle).lineSpacing());
        layout.subtitleText = lines.join(u'\n');
        bottom = layout.subtitle.bottom() + 1;
    }
    if (!row.mono.isEmpty()) {
        const QFontMetrics metrics(fonts.mono);
        const int width = std::max(right - left, 1);
        layout.mono = QRect(left, bottom + lineGap, width, metrics.height());
        layout.monoText = metrics.elidedText(row.mono, Qt::ElideRight, width);
        bottom = layout.mono.bottom() + 1;
    }
    if (row.quick || !row.actions.isEmpty())
        // Their quiet text lines up with the title; the button shape reaches out around it.
        layout.buttons = flowButtons(row, QPoint(left - buttonPadding, bottom + buttonsAbove), right, fonts.button);
    return layout;
}

RowLayout messageLayout(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    RowLayout layout;
    layout.background = rect;
    int left = rect.left() + messagePadding;
    const int top = rect.top() + messagePadding;
    if (row.kind == ListRow::Kind::empty && !row.icon.isEmpty()) {
        const int firstLine = QFontMetrics(fonts.message).height();
        layout.icon = QRect(left, top + (firstLine - iconSide) / 2, iconSide, iconSide);
        left += iconSide + iconGap;
    }
    const int width = std::max(rect.right() - messagePadding + 1 - left, 1);
    layout.titleText = PlatformText::shown(row.title);
    layout.title = QRect(left, top, width, wrappedHeight(fonts.message, layout.titleText, width));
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
    layout.buttons.push_back({layout.title, QuickVerdicts::Choice{.title = layout.titleText}, 0});
    return layout;
}

} // namespace

RowFonts RowFonts::of(const QWidget* context)
{
    return {bfont(context, 13, QFont::DemiBold),
            bfont(context, 12),
            bfont(context, 11, QFont::DemiBold),
            bfont(context, 13),
            bfont(context, 11, QFont::Medium),
            bfont(context, TextStyle::caption),
            bfont(context, 11),
            bfont(context, 11, QFont::DemiBold),
            bfont(context, 11, QFont::Normal, FontDesign::monospaced)};
}

RowLayout RowLayout::of(const ListRow& row, const QRect& rect, const RowFonts& fonts)
{
    switch (row.kind) {
    case ListRow::Kind::row:
        return itemLayout(row, rect, fonts);
    case ListRow::Kind::section: {
        RowLayout layout;
        layout.background = rect;
        const int height = QFontMetrics(fonts.section).height();
        layout.title = QRect(rect.left() + side, rect.top() + sectionAbove, std::max(rect.width() - 2 * side, 0),
                             height);
        layout.titleText = QFontMetrics(fonts.section)
                               .elidedText(PlatformText::shown(row.title), Qt::ElideRight, layout.title.width());
        return layout;
    }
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
        int bottom = layout.subtitle.isNull() ? layout.title.bottom() : layout.subtitle.bottom();
        if (!layout.mono.isNull())
            bottom = layout.mono.bottom();
        for (const Button& button : layout.buttons)
            bottom = std::max(bottom, button.rect.bottom());
        return bottom + 1 + rowPadding;
    }
    case ListRow::Kind::section:
        return sectionAbove + QFontMetrics(fonts.section).height() + sectionBelow;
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
