/*
 * Builds the card once, in the constructor, from the git summary it is handed; nothing is kept or
 * refreshed afterwards, so changed facts need a new panel. CockpitFigures decides which rows there
 * are and what they say, and the code here only lays them out.
 */
#include "Tavrin/Projects/Views/GitStatusPanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/MiddleCutLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/CockpitFigures.h"
#include "Tavrin/Projects/Views/CockpitParts.h"

#include <QHBoxLayout>

namespace tavrin {

GitStatusPanel::GitStatusPanel(const std::optional<GitSummary>& git, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gitStatusPanel"));
    Panel* panel = CockpitParts::panelIn(this);
    panel->column()->addLayout(
        CockpitParts::headerRow(QStringLiteral("chart.bar.doc.horizontal"), QStringLiteral("Git status"), {}, panel));
    // The early return leaves the header and this one line as the whole card; neither the rows nor
    // the closing stretch are added.
    if (!git) {
        auto* none = new KitLabel(QStringLiteral("No Git data"), panel);
        none->style(TextStyle::subheadline).tone(KitLabel::Tone::secondary);
        panel->add(none);
        return;
    }
    for (const GitRow& entry : CockpitFigures::gitRows(git)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* icon = new SymbolIcon(entry.symbol, 13, true, panel);
        icon->setTone(KitLabel::Tone::secondary);
        // Fixed icon and label widths line the values up across the rows: 16 for the icon, 110 for
        // the label and two gaps of 8 put the start of each value 142 pixels in.
        icon->setFixedWidth(16);
        auto* label = new KitLabel(entry.label, panel);
        label->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
        label->setFixedWidth(110);
        auto* value = new MiddleCutLabel(entry.value, TextStyle::callout, panel);
        value->setObjectName(QStringLiteral("git:") + entry.label);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addWidget(value, 1, Qt::AlignVCenter);
        panel->column()->addLayout(row);
    }
    panel->column()->addStretch(1);
}

} // namespace tavrin
