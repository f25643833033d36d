/*
 * Builds a local row's steering menu from top to bottom out of one Input, changing nothing itself.
 * entries() settles once whether the row's decision counts at input.now; that answer ticks a
 * verdict, hides the accept entry and opens the way to deletion. The groups below the verdicts
 * each bring their own separator, so a group that is left out leaves no doubled line. Payloads are
 * the project's id for goals, undo and deletion, id and verdict for a verdict, and the folder path
 * for stopping and costs.
 */
#include "Tavrin/Projects/RowMenu.h"

#include "Tavrin/Projects/RowPayload.h"

namespace tavrin::RowMenu {
namespace {

using Verdict = PortfolioDecision::Verdict;
using Action = RowMenuEntry::Action;

struct VerdictLook {
    Verdict verdict;
    QString symbol;
};

// The menu lists the verdicts in this order; one without a line here is not offered.
const VerdictLook verdictLooks[] = {
    {Verdict::Weiter, QStringLiteral("play.circle")},
    {Verdict::Park, QStringLiteral("pause.circle")},
    {Verdict::Stopp, QStringLiteral("stop.circle")},
    {Verdict::Merge, QStringLiteral("arrow.triangle.merge")},
};

RowMenuEntry verdictEntry(const SteeringItem& item, const VerdictLook& look, bool counts)
{
    RowMenuEntry entry{Action::DecideVerdict, PortfolioDecision::label(look.verdict),
                       RowPayload::ofVerdict(item.id, look.verdict), look.symbol,
                       PortfolioDecision::label(look.verdict)};
    // The target comes from the proposal, whatever verdict that proposes: with "atlas" the entry
    // reads "Merge into atlas", without a target "Merge into …" and it is disabled. The spoken
    // word stays the plain label.
    if (look.verdict == Verdict::Merge) {
        entry.title = QStringLiteral("Merge into ") + item.proposal.mergeInto.value_or(QStringLiteral("…"));
        entry.enabled = item.proposal.mergeInto.has_value();
    }
    // `counts` alone guards the dereference, so it may be true only when a decision is present.
    entry.checked = counts && item.decision->verdict == look.verdict;
    return entry;
}

} // namespace

QString proposalLine(const SteeringEngine::Proposal& proposal)
{
    return QStringLiteral("Proposal: ") + PortfolioDecision::label(proposal.verdict) + QStringLiteral(" · ")
        + SteeringEngine::confidenceLabel(proposal.confidence).toLower() + QStringLiteral(" — ")
        + proposal.reasons.join(QStringLiteral(" · "));
}

QString runningList(const Abraeumer::Snapshot& running, const QString& path)
{
    QStringList parts;
    for (const Abraeumer::Server& server : running.serversIn(path))
        parts << server.name + u' ' + Abraeumer::portsLabel(server);
    if (const auto containers = running.containersIn(path); !containers.empty())
        parts << QString::number(containers.size()) + QStringLiteral(" Docker containers");
    return parts.join(QStringLiteral(", "));
}

std::vector<RowMenuEntry> entries(const Input& input)
{
    const SteeringItem& item = input.item;
    const QString id = RowPayload::ofId(item.id);
    const bool counts = item.hasDecision(input.now);
    std::vector<RowMenuEntry> menu;
    menu.push_back({Action::None, proposalLine(item.proposal)});
    menu.back().enabled = false;
    if (!counts && !item.isOpen(input.now))
        menu.push_back({Action::AcceptProposal, QStringLiteral("Accept Proposal"), id});
    menu.push_back(RowMenuEntry::separator());
    for (const VerdictLook& look : verdictLooks)
        menu.push_back(verdictEntry(item, look, counts));
    if (!item.frozen) {
        menu.push_back(RowMenuEntry::separator());
        menu.push_back(
            {Action::SetGoal, QStringLiteral("Add Goal…"), id, QStringLiteral("flag"), QStringLiteral("Goal")});
    }
    // A missing snapshot and a folder where nothing runs both give an empty text, and so no entry.
    if (const QString runs = input.running ? runningList(*input.running, item.path) : QString(); !runs.isEmpty()) {
        menu.push_back(RowMenuEntry::separator());
        menu.push_back({Action::StopRunning, QStringLiteral("Stop What’s Running: ") + runs, item.path,
                        QStringLiteral("stop.circle"), QStringLiteral("Stop")});
    }
    if (!input.costProviders.isEmpty()) {
        menu.push_back(RowMenuEntry::separator());
        menu.push_back({Action::ShowCosts,
                        QStringLiteral("View Costs: ") + input.costProviders.join(QStringLiteral(", ")) + u'…',
                        item.path, QStringLiteral("eurosign.circle"), QStringLiteral("Costs")});
    }
    // Asks for the stored decision and not for `counts`, so one that does not count at `now` can
    // still be undone.
    if (item.decision) {
        menu.push_back(RowMenuEntry::separator());
        menu.push_back({Action::UndoDecision, QStringLiteral("Undo Decision"), id});
    }
    // A proposed Stopp is not enough for deletion; it has to be decided and count.
    if (counts && item.decision->verdict == Verdict::Stopp) {
        menu.push_back(RowMenuEntry::separator());
        menu.push_back(
            {Action::DeleteProject, QStringLiteral("Delete…"), id, QStringLiteral("trash"), QStringLiteral("Delete")});
    }
    return menu;
}

} // namespace tavrin::RowMenu
