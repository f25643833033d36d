/*
 * Lays out a radar chart beside a column with the weakest dimension's gap and one score bar per
 * figure, and stacks the two when the panel gets narrow. The constructor builds all the parts
 * once; after that resizeEvent just turns the direction of the shared row layout. That direction
 * is also the state sideBySide() reads, so there is no separate flag to keep in step.
 */
#include "Tavrin/Projects/Views/RadarPanel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/Projects/CockpitFigures.h"
#include "Tavrin/Projects/Views/CockpitParts.h"
#include "Tavrin/Projects/Views/ScoreBar.h"
#include "Tavrin/Records/Views/RadarChart.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tavrin {

RadarPanel::RadarPanel(const std::vector<DimensionScore>& dimensions, const QColor& accent, const RadarLook& look,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("radarPanel:") + look.title);
    // Narrow enough for the stacked form; side by side would hold the page wider than its column.
    setMinimumWidth(stackedMinimumWidth);
    Panel* panel = CockpitParts::panelIn(this);
    panel->column()->addLayout(CockpitParts::headerRow(look.icon, look.title, Color::systemOrange(), panel));

    // Without a weakest dimension the chart gets no key to mark and the gap box is left out, while
    // the bars are still built from what there is.
    const std::optional<DimensionScore> weakest = DimensionScore::weakest(dimensions);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(18);
    m_row = row;
    auto* chart = new RadarChart(dimensions, accent, weakest ? std::optional(weakest->key) : std::nullopt, look.order,
                                 panel);
    chart->setMaximumSize(240, 240);
    // Between these two limits the chart can give up width from 240 down to 160 pixels before the
    // panel has to be stacked.
    chart->setMinimumSize(160, 160);
    chart->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(chart, 0, Qt::AlignTop);
    m_chart = chart;

    auto* side = new QVBoxLayout;
    side->setSpacing(10);
    if (weakest)
        side->addWidget(gapBox(*weakest, look.weakestNote));
    auto* bars = new QVBoxLayout;
    bars->setSpacing(6);
    // Uses the same order as the chart, so bars and chart axes can be read against each other.
    for (const RadarBar& bar : CockpitFigures::radarBars(dimensions, look.order))
        bars->addWidget(new ScoreBar(bar.label, bar.value, bar.color, 104, panel));
    side->addLayout(bars);
    side->addStretch(1);
    row->addLayout(side, 1);
    panel->column()->addLayout(row);
}

bool RadarPanel::sideBySide() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void RadarPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= sideBySideWidth;
    // Acts when the threshold is crossed, not on each step of a drag. A width of exactly
    // sideBySideWidth counts as wide.
    if (wide == sideBySide())
        return;
    m_row->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The alignment belongs to the direction: beside the bars the chart sits at the top, above
    // them it is centred.
    m_row->setAlignment(m_chart, wide ? Qt::AlignTop : Qt::AlignHCenter);
}

// Builds the tinted box and keeps its title in m_gapTitle, which therefore stays unset when there
// is no weakest dimension. The box starts as a child of this widget and moves to the panel once
// the row joins the panel's layout.
QWidget* RadarPanel::gapBox(const DimensionScore& weakest, const std::optional<QString>& note)
{
    m_gapTitle = CockpitFigures::gapTitle(weakest);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("gapBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector goes by object name, so the tint and the rounding stay off the labels inside;
    // renaming the box means changing both.
    box->setStyleSheet(QStringLiteral("#gapBox { background: %1; border-radius: 12px; }")
                           .arg(Color::css(Color::withOpacity(Color::systemOrange(), 0.08))));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* title = new KitLabel(m_gapTitle, box);
    title->style(TextStyle::caption, QFont::DemiBold).color(Color::systemOrange());
    title->wrapping();
    column->addWidget(title);
    auto* gap = new KitLabel(weakest.gap, box);
    gap->style(TextStyle::callout).wrapping();
    column->addWidget(gap);
    if (note) {
        auto* line = new KitLabel(*note, box);
        line->style(TextStyle::caption).tone(KitLabel::Tone::tertiary).wrapping();
        column->addWidget(line);
    }
    return box;
}

} // namespace tavrin
