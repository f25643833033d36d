/*
 * Words the line under a list's title and counts the open list's rows, both from a MainListInputs
 * snapshot and the given time. listSubtitle builds live text for a few lists and falls back to the
 * catalogue's subtitle for the others. mainRowCount takes ready counts where the inputs carry them
 * and otherwise builds the rows and counts them. Whether a decision counts depends on `now`, so
 * the same inputs can read differently later.
 */
#include "Tavrin/MainWindow/ListTexts.h"

#include "Tavrin/MainWindow/BerichtEntry.h"
#include "Tavrin/Steering/VerdictRows.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::listTexts {

namespace {

constexpr qsizetype namedWorkingProjects = 4;
constexpr qsizetype archivedCalloutsCounted = 100;

QString heute(const MainListInputs& inputs, const QDateTime& now)
{
    const auto& items = inputs.items;
    if (items.empty())
        return mainLists::subtitle(MainList::Heute);
    // With five items of which two have a decision at `now`, this gives "3 left · 2 of 5 decided".
    const auto decided = qsizetype(
        std::count_if(items.begin(), items.end(), [&now](const SteeringItem& item) { return item.hasDecision(now); }));
    const auto total = qsizetype(items.size());
    return QString::number(total - decided) + QStringLiteral(" left · ") + QString::number(decided)
        + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" decided");
}

QString workingLabel(const SessionWatch::ProjectGroup& project, const MainListInputs& inputs, const QDateTime& now)
{
    QStringList parts;
    // Sessions and steering items are joined by exact path; a project without a steering row gets
    // no verdict in its label, not even "no verdict yet".
    const auto item = std::find_if(inputs.items.begin(), inputs.items.end(),
                                   [&project](const SteeringItem& row) { return row.path == project.path; });
    if (item != inputs.items.end()) {
        // A verdict of Weiter has no label, so only the tools are named then.
        if (auto label = verdictLabel(*item, now))
            parts << *label;
    }
    if (!project.tools.isEmpty())
        parts << project.tools.join(QStringLiteral(", "));
    return project.name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
}

QString arbeit(const MainListInputs& inputs, const QDateTime& now)
{
    const auto& projects = inputs.workingProjects;
    if (projects.empty())
        return QStringLiteral("The last ") + QString::number(inputs.arbeitDays)
            + QStringLiteral(" days: commits, GitHub pushes and Claude sessions.");
    QStringList labels;
    // Six working projects give four labels followed by " and 2 more."; four or fewer end with a
    // plain full stop.
    const auto named = std::min(namedWorkingProjects, qsizetype(projects.size()));
    for (qsizetype i = 0; i < named; ++i)
        labels << workingLabel(projects[size_t(i)], inputs, now);
    const qsizetype more = qsizetype(projects.size()) - named;
    const QString end = more > 0 ? QStringLiteral(" and ") + QString::number(more) + QStringLiteral(" more.")
                                 : QStringLiteral(".");
    return QStringLiteral("Open right now: ") + labels.join(QStringLiteral(", ")) + end;
}

qsizetype verdictCount(MainList list, const MainListInputs& inputs, const QDateTime& now)
{
    return qsizetype(VerdictRows::verdictRows(inputs.items, list, now).size());
}

// Tells a count that was never given (−1) from a list that is known to be empty (0).
qsizetype counted(const std::optional<qsizetype>& value)
{
    return value.value_or(-1);
}

} // namespace

std::optional<QString> verdictLabel(const SteeringItem& item, const QDateTime& now)
{
    // Has to come first: the switch below dereferences item.decision, which is only done once
    // hasDecision has confirmed one for `now`.
    if (!item.hasDecision(now))
        return QStringLiteral("no verdict yet");
    switch (item.decision->verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return std::nullopt;
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("parked");
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("stopped");
    case PortfolioDecision::Verdict::Merge:
        return QStringLiteral("marked to merge");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new verdict lacks a case.
    return std::nullopt;
}

QString listSubtitle(MainList list, const MainListInputs& inputs, const QDateTime& now)
{
    switch (list) {
    case MainList::Heute:
        return heute(inputs, now);
    case MainList::Arbeit:
        return arbeit(inputs, now);
    case MainList::Weiter:
        return QStringLiteral("What you want to go on with — at most ") + QString::number(inputs.maxActiveProjects)
            + u'.';
    case MainList::Alle:
        // Only an active search replaces the text; without one the case breaks out to the
        // catalogue's subtitle.
        if (!inputs.mainSearch.isEmpty())
            return QStringLiteral("Search: “") + inputs.mainSearch
                + QStringLiteral("” — in names, descriptions, READMEs and verdicts.");
        break;
    default:
        break;
    }
    return mainLists::subtitle(list);
}

qsizetype mainRowCount(MainList list, const MainListInputs& inputs, const QDateTime& now)
{
    switch (list) {
    case MainList::Ziele:
        return counted(inputs.goalEntries);
    case MainList::Todos:
        return inputs.todos ? inputs.todos->open : -1;
    case MainList::Arbeit:
        return counted(inputs.activityEntries);
    case MainList::Weiter:
    case MainList::Park:
    case MainList::Stopp:
    case MainList::Unentschieden:
        return verdictCount(list, inputs, now);
    case MainList::Alle:
        // Counts with the search applied, so the number follows what the user has typed.
        return qsizetype(VerdictRows::allProjectRows(inputs.items, inputs.mainSearch, inputs.searchDocs).size());
    case MainList::Eingang:
        return counted(inputs.inbox);
    case MainList::ParaProjekte:
        return counted(inputs.paraProjectRows);
    case MainList::Bereiche:
        return counted(inputs.areas);
    case MainList::Ressourcen:
        return counted(inputs.resources);
    case MainList::Archiv:
        // The archive adds parked and stopped projects to its callouts, and the cap applies to the
        // callouts alone: 130 callouts, 3 parked and 2 stopped give 105.
        return std::min(inputs.archivedCallouts, archivedCalloutsCounted) + verdictCount(MainList::Park, inputs, now)
            + verdictCount(MainList::Stopp, inputs, now);
    case MainList::Bericht:
        return qsizetype(BerichtEntry::entries(inputs.maintenance, inputs.remoteCards, now).size());
    case MainList::Prompts:
        return counted(inputs.prompts);
    default:
        return -1;
    }
}

} // namespace tavrin::listTexts
