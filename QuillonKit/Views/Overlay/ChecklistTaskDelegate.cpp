/*
 * Paints a checklist task row and tells the view how tall it must be. Both paint and sizeHint take
 * their rectangles from layout, so the measured height and the drawn text agree as long as both
 * see the same width. The row's title, summary and status come from the model through its roles,
 * and the delegate keeps no state of its own.
 */
#include "QuillonKit/Views/Overlay/ChecklistTaskDelegate.h"

#include "QuillonKit/Checklists/ChecklistTaskRows.h"
#include "QuillonKit/Views/Overlay/OverlayGlyph.h"

#include <QAbstractScrollArea>
#include <QPainter>

namespace tavrin::quillon {

namespace {

constexpr int sidePad = 12;
constexpr int endPad = 9;
constexpr int badgeSize = 18;
constexpr int gap = 10;
constexpr int chevronSize = 12;

QFont summaryFont(const QFont& base)
{
    QFont font = base;
    // A font sized in pixels reports a point size of -1, so 10 stands in for it and the summary
    // becomes 8 points.
    font.setPointSizeF((base.pointSizeF() > 0 ? base.pointSizeF() : 10.0) * 0.8);
    return font;
}

OverlayGlyph badgeOf(const QVariant& status, QColor& colour, const QPalette& palette)
{
    // An invalid variant means the row carries no status at all, which differs from a status with
    // an unfamiliar word.
    if (!status.isValid()) {
        colour = palette.color(QPalette::PlaceholderText);
        return OverlayGlyph::circle;
    }
    const QString word = status.toString();
    if (word == u"passed") {
        colour = overlayGlyph::green;
        return OverlayGlyph::checkmarkCircleFill;
    }
    if (word == u"failed") {
        colour = overlayGlyph::red;
        return OverlayGlyph::xmarkCircleFill;
    }
    // Any word other than the two above, an empty one included, shows as half done.
    colour = overlayGlyph::orange;
    return OverlayGlyph::circleLeftHalfFilled;
}

} // namespace

ChecklistTaskDelegate::Layout ChecklistTaskDelegate::layout(const QStyleOptionViewItem& option,
                                                            const QModelIndex& index)
{
    const QRect row = option.rect;
    const int textLeft = row.left() + sidePad + badgeSize + gap;
    const int textRight = row.right() - sidePad - chevronSize - gap;
    // Keeps a very narrow row from giving the wrapping a zero or negative width.
    const int textWidth = std::max(40, textRight - textLeft);
    const QFontMetrics titleMetrics(option.font);
    const QFontMetrics summaryMetrics(summaryFont(option.font));
    // The height of 10'000 is just ample room, so that the wrapped title is measured in full and
    // only the width limits it.
    const QRect titleBox = titleMetrics.boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap,
                                                     index.data(Qt::DisplayRole).toString());
    const int textHeight = titleBox.height() + 2 + summaryMetrics.height();
    const int top = row.top() + endPad;
    Layout placed;
    placed.title = QRect(textLeft, top, textWidth, titleBox.height());
    // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves the 2 pixel gap
    // that textHeight counts.
    placed.summary = QRect(textLeft, placed.title.bottom() + 3, textWidth, summaryMetrics.height());
    // The badge and the chevron are centred on title and summary together, not on the title's
    // first line.
    const qreal middle = top + textHeight / 2.0;
    placed.badge = QRectF(row.left() + sidePad, middle - badgeSize / 2.0, badgeSize, badgeSize);
    placed.chevron = QRectF(row.right() - sidePad - chevronSize, middle - chevronSize / 2.0, chevronSize, chevronSize);
    return placed;
}

void ChecklistTaskDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    if (option.state & QStyle::State_MouseOver) {
        QColor hover = palette.color(QPalette::Text);
        hover.setAlphaF(0.06);
        painter->fillRect(option.rect, hover);
    }
    const Layout placed = layout(option, index);
    QColor badgeColour;
    const OverlayGlyph badge = badgeOf(index.data(ChecklistTaskRows::statusRole), badgeColour, palette);
    overlayGlyph::paint(*painter, placed.badge, badge, badgeColour);
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(placed.title, Qt::TextWordWrap | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
    painter->setFont(summaryFont(option.font));
    painter->setPen(palette.color(QPalette::PlaceholderText));
    // The summary has a single line's height, so text that is too long ends in an ellipsis instead
    // of wrapping.
    painter->drawText(
        placed.summary, Qt::AlignLeft,
        QFontMetrics(painter->font())
            .elidedText(index.data(ChecklistTaskRows::summaryRole).toString(), Qt::ElideRight, placed.summary.width()));
    overlayGlyph::paint(*painter, placed.chevron, OverlayGlyph::chevronRight, palette.color(QPalette::PlaceholderText));
    QColor divider = palette.color(QPalette::Text);
    divider.setAlphaF(0.12);
    painter->setPen(divider);
    // The divider starts level with the badge and runs to the right edge, on the last pixel row of
    // the item.
    painter->drawLine(option.rect.left() + sidePad, option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

QSize ChecklistTaskDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Rows wrap their titles to the list's width, which the option does not always carry.
    QStyleOptionViewItem sized = option;
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
        sized.rect = QRect(0, 0, view->viewport()->width(), 0);
    // Without a usable width, as before the view is laid out, 320 is assumed so that a height can
    // still be given.
    if (sized.rect.width() <= 0)
        sized.rect = QRect(0, 0, 320, 0);
    const Layout placed = layout(sized, index);
    // The 1 turns the inclusive bottom into a height. A title of 16 and a summary of 13 end at 39,
    // which gives 49: 9 + 16 + 2 + 13 + 9.
    return {sized.rect.width(), placed.summary.bottom() - sized.rect.top() + endPad + 1};
}

} // namespace tavrin::quillon
