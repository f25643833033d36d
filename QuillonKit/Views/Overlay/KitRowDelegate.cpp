/*
 * Paints a plain kit row and measures its height for the view. layout does the arithmetic for both
 * jobs: it reserves room for the trailing figure, wraps the title into what is left and puts the
 * subtitle below. paint must use the same fonts that layout measured with, which is why both get
 * them from titleFont and captionFont.
 */
#include "QuillonKit/Views/Overlay/KitRowDelegate.h"

#include "QuillonKit/KitRows.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace tavrin::quillon {

namespace {

constexpr int rowSidePad = 12;
constexpr int rowEndPad = 7;
constexpr int rowLineGap = 2;

QFont titleFont(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QFont font = option.font;
    if (index.data(KitRows::emphasisedRole).toBool())
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont captionFont(const QFont& base)
{
    QFont font = base;
    // Captions stay at normal weight even if the view's own font is bold.
    font.setWeight(QFont::Normal);
    // The point size is not positive for a font set in pixels, and 10 is then taken as the base.
    font.setPointSizeF((base.pointSizeF() > 0 ? base.pointSizeF() : 10.0) * 0.85);
    return font;
}

} // namespace

KitRowDelegate::Layout KitRowDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width)
{
    const QFontMetrics titleMetrics(titleFont(option, index));
    const QFontMetrics captionMetrics(captionFont(option.font));
    const QString trailing = index.data(KitRows::trailingRole).toString();
    const int trailingWidth = trailing.isEmpty() ? 0 : captionMetrics.horizontalAdvance(trailing) + 8;
    // The 8 in trailingWidth is the gap before the figure. With a width of 300 and a figure of 40,
    // the title gets 300 - 24 - 48 = 228.
    const int textWidth = std::max(40, width - 2 * rowSidePad - trailingWidth);
    const QRect titleBox = titleMetrics.boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap,
                                                     index.data(Qt::DisplayRole).toString());
    Layout placed;
    const int top = option.rect.top() + rowEndPad;
    const int left = option.rect.left() + rowSidePad;
    placed.title = QRect(left, top, textWidth, titleBox.height());
    // Continuing that example, the figure starts at 12 + 228 + 8 = 248 and ends at 288, the right
    // padding. Its height is one title line, so it stays beside the first line of a wrapped title.
    // Without a figure the width is negative, and paint does not use the rectangle.
    placed.trailing = QRect(left + textWidth + 8, top, trailingWidth - 8, titleMetrics.height());
    const QString subtitle = index.data(KitRows::subtitleRole).toString();
    int bottom = placed.title.bottom();
    if (!subtitle.isEmpty()) {
        const QRect subtitleBox = captionMetrics.boundingRect(QRect(0, 0, width - 2 * rowSidePad, 10'000),
                                                              Qt::TextWordWrap, subtitle);
        // The subtitle lies below the figure too, so it may use the full width between the
        // paddings.
        placed.subtitle = QRect(left, bottom + 1 + rowLineGap, width - 2 * rowSidePad, subtitleBox.height());
        bottom = placed.subtitle.bottom();
    }
    // bottom is inclusive, hence the 1. A title of 16 alone ends at 22 and gives 30; a subtitle of
    // 13 then ends at 37 and gives 45.
    placed.height = bottom - option.rect.top() + 1 + rowEndPad;
    return placed;
}

void KitRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    const Layout placed = layout(option, index, option.rect.width());
    painter->setFont(titleFont(option, index));
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(placed.title, Qt::TextWordWrap | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    painter->setFont(captionFont(option.font));
    painter->setPen(palette.color(QPalette::PlaceholderText));
    const QString trailing = index.data(KitRows::trailingRole).toString();
    if (!trailing.isEmpty())
        painter->drawText(placed.trailing, Qt::AlignRight | Qt::AlignVCenter, trailing);
    const QString subtitle = index.data(KitRows::subtitleRole).toString();
    if (!subtitle.isEmpty())
        painter->drawText(placed.subtitle, Qt::TextWordWrap | Qt::AlignLeft, subtitle);
    QColor divider = palette.color(QPalette::Text);
    divider.setAlphaF(0.12);
    painter->setPen(divider);
    painter->drawLine(option.rect.left() + rowSidePad, option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize KitRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width();
    // The viewport's width wins over the option's, because the rows wrap to what the list really
    // shows.
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
        width = view->viewport()->width();
    if (width <= 0)
        width = 320;
    QStyleOptionViewItem sized = option;
    // The rectangle starts at 0 because layout measures the height from its top; the height put in
    // here is not read.
    sized.rect = QRect(0, 0, width, 0);
    return {width, layout(sized, index, width).height};
}

} // namespace tavrin::quillon
