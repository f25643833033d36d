/*
 * Fills the card once from a report: the overall score as a large figure, then, where the report
 * has a breakdown, one bar per part in the report's order. Only the figure's label is kept, so
 * that scoreText() can read it back.
 */
#include "Tavrin/Projects/Views/HealthPanel.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/Projects/Views/CockpitParts.h"
#include "Tavrin/Projects/Views/ScoreBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrin {

HealthPanel::HealthPanel(const ReEntryReport& report, QWidget* parent) : QWidget(parent), m_score(nullptr)
{
    setObjectName(QStringLiteral("healthPanel"));
    Panel* panel = CockpitParts::panelIn(this);
    auto* title = new KitLabel(QStringLiteral("Health score"), panel);
    title->style(TextStyle::headline);
    panel->add(title);

    auto* figure = new QHBoxLayout;
    figure->setSpacing(0);
    // A report without an overall score shows 0, the same figure as a real score of 0.
    m_score = new KitLabel(QString::number(report.overallGemScore.value_or(0)), panel);
    m_score->points(40, QFont::Bold);
    auto* outOf = new KitLabel(QStringLiteral("/100"), panel);
    outOf->style(TextStyle::title2).tone(KitLabel::Tone::secondary);
    // The two labels differ in text size, so they are aligned on their baselines rather than their
    // centres.
    figure->addWidget(m_score, 0, Qt::AlignBaseline);
    figure->addWidget(outOf, 0, Qt::AlignBaseline);
    figure->addStretch(1);
    panel->column()->addLayout(figure);

    if (report.scoreBreakdown) {
        auto* bars = new QVBoxLayout;
        bars->setSpacing(6);
        for (const ScoreDimension& part : *report.scoreBreakdown)
            bars->addWidget(new ScoreBar(part.label, part.value, part.color, 60, panel));
        panel->column()->addLayout(bars);
    }
    panel->column()->addStretch(1);
}

// Gives the figure alone: a score of 72 reads "72", as the "/100" is a label of its own.
QString HealthPanel::scoreText() const
{
    return m_score->text();
}

} // namespace tavrin
