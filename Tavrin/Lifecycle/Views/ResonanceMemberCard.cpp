/*
 * Lays out one group member as a card in three rows and paints the rounded background itself. The
 * row data is read once in the constructor, so a changed project needs a new card; only the
 * merge-target flag is kept, for the outline drawn on each paint.
 */
#include "Tavrin/Lifecycle/Views/ResonanceMemberCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Pill.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/StaleBadge.h"
#include "Tavrin/Lifecycle/ResonanceTexts.h"
#include "Tavrin/Lifecycle/Views/ViewParts.h"
#include "Tavrin/Records/Views/GemBadge.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrin {

using lifecycleViews::styledLabel;

ResonanceMemberCard::ResonanceMemberCard(const FolderCache& row, bool mergeTarget, QWidget* actions, QWidget* parent)
    : QWidget(parent), m_mergeTarget(mergeTarget)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    // A project without a score shows a gem of 0.
    first->addWidget(new GemBadge(int(row.gemScore().value_or(0)), this));
    QLabel* name = styledLabel(row.displayName, TextStyle::headline, this);
    name->setWordWrap(false);
    first->addWidget(name);
    if (mergeTarget)
        first->addWidget(new Pill(QStringLiteral("Merge Target"), this));
    // Missing data or an unset flag counts as not retired.
    if (row.data && row.data->retired.value_or(false))
        first->addWidget(new Pill(QStringLiteral("Retired"), this));
    first->addStretch();
    first->addWidget(styledLabel(ResonanceTexts::tierLabel(row.tier()), TextStyle::caption, this, true));
    first->addWidget(new StaleBadge(int(ResonanceTexts::staleDays(row)), this));
    column->addLayout(first);

    if (const auto second = ResonanceTexts::memberLine(row)) {
        QLabel* line = styledLabel(*second, TextStyle::caption, this, true);
        // At most two lines: the label wraps, and its height stops after the second.
        line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2);
        column->addWidget(line);
    }

    auto* last = new QHBoxLayout;
    last->setSpacing(10);
    if (const auto gap = ResonanceTexts::gapLine(row))
        last->addWidget(styledLabel(*gap, TextStyle::caption2, this, true));
    last->addStretch();
    // Must not be null. The row may arrive with another parent; from here on it is deleted with
    // the card.
    actions->setParent(this);
    last->addWidget(actions);
    column->addLayout(last);
}

void ResonanceMemberCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor material = Color::withOpacity(palette().color(QPalette::Base), 0.85);
    const Shapes::Stroke outline = m_mergeTarget ? Shapes::Stroke{Color::withOpacity(Color::systemOrange(), 0.5), 1.5}
                                                 : Shapes::Stroke{Color::withOpacity(Color::systemGray(), 0.2), 0.5};
    // The inset of one pixel keeps the outline from being clipped: a stroke 1.5 wide, centred on
    // the edge, reaches 0.75 outwards.
    Shapes::rounded(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 16, material, outline);
}

} // namespace tavrin
