/*
 * Lays the card out once, in the constructor, and keeps no copy of the report, so a changed report
 * needs a new panel. Absent values are settled here too: the action and the effort get a
 * placeholder sign, the reason gets no line.
 */
#include "Tavrin/Projects/Views/NextStepPanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Metric.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/Projects/CockpitFigures.h"
#include "Tavrin/Projects/Views/CockpitParts.h"

#include <QHBoxLayout>

namespace tavrin {

NextStepPanel::NextStepPanel(const ReEntryReport& report, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nextStepPanel"));
    Panel* panel = CockpitParts::panelIn(this);
    panel->column()->addLayout(
        CockpitParts::headerRow(QStringLiteral("flag.checkered"), QStringLiteral("Next step"), {}, panel));
    auto* action = new KitLabel(report.reEntryAction.value_or(QStringLiteral("—")), panel);
    action->setObjectName(QStringLiteral("nextStepAction"));
    action->style(TextStyle::title3, QFont::DemiBold).wrapping();
    // Plain text shows angle brackets in the proposal as they are; a label's automatic text format
    // could take them for markup.
    action->setTextFormat(Qt::PlainText);
    panel->add(action);
    // An absent and an empty reason are treated alike, so no blank label takes up room above the
    // figures.
    if (report.reEntryWhy && !report.reEntryWhy->isEmpty()) {
        auto* why = new KitLabel(*report.reEntryWhy, panel);
        why->setObjectName(QStringLiteral("nextStepWhy"));
        why->style(TextStyle::subheadline).tone(KitLabel::Tone::secondary).wrapping();
        why->setTextFormat(Qt::PlainText);
        panel->add(why);
    }
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(0, 2, 0, 0);
    figures->setSpacing(18);
    auto* effort = new Metric(QStringLiteral("Effort"), report.reEntryEffort.value_or(QStringLiteral("?")), panel);
    effort->setObjectName(QStringLiteral("metric:Effort"));
    auto* ease = new Metric(QStringLiteral("Re-entry"), CockpitFigures::reEntryWord(report.resumptionEase), panel);
    ease->setObjectName(QStringLiteral("metric:Re-entry"));
    figures->addWidget(effort);
    figures->addWidget(ease);
    // The stretch takes the spare width, which keeps the two figures together on the left.
    figures->addStretch(1);
    panel->column()->addLayout(figures);
}

} // namespace tavrin
