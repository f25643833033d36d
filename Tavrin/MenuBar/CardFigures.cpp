/*
 * Combines the card's counts, today's reading and the steering items into one value; the sums come
 * first, as the share, the offer line and the title are built from them.
 */
#include "Tavrin/MenuBar/CardFigures.h"

#include "Tavrin/MenuBar/PanelTexts.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"

#include <algorithm>

namespace tavrin {

namespace {

// Clear and likely proposals to stop: what the card offers to delete.
qsizetype deletableCount(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    using Confidence = SteeringEngine::Confidence;
    qsizetype count = 0;
    // Counted per confidence and added up; open proposals to stop are left out.
    for (Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich})
        count += SteeringSlices::pendingCount(confidence, PortfolioDecision::Verdict::Stopp, items, now);
    return count;
}

} // namespace

CardFigures CardFigures::make(const DecisionCard& card, const PanelToday& today, const std::vector<SteeringItem>& items,
                              const QDateTime& now)
{
    CardFigures figures;
    figures.pending = card.clear + card.likely + card.open;
    figures.decided = card.decided;
    figures.total = figures.pending + card.decided;
    figures.today = today.count;
    figures.more = today.more;
    figures.deletable = deletableCount(items, now);
    // Without rows the share stays 0 instead of dividing by zero. Two clear, three likely, one
    // open and four decided give 6 pending, 10 in total and a share of 0.4.
    figures.decidedShare = figures.total < 1 ? 0.0 : double(card.decided) / double(figures.total);
    figures.offerLine = panelTexts::offerLine(card.clear, figures.deletable);
    figures.title = panelTexts::cardTitle(figures.today, figures.more);
    return figures;
}

} // namespace tavrin
