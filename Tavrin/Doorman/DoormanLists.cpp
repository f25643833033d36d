/*
 * Turns the steering rows and a gathered set of inputs into the short texts beside the doorman's
 * lists. Inputs::ofStore reads the store once; after that badge() and subtitle() work only on
 * their arguments, with the time handed in, and pick a helper by list. An empty optional means
 * that there is nothing to show.
 */
#include "Tavrin/Doorman/DoormanLists.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Steering/SteeringLists.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tavrin::DoormanLists {

namespace {

// The most projects the work list's subtitle names before it counts the rest.
constexpr qsizetype namedWorkingProjects = 4;

QString number(qsizetype value)
{
    return QString::number(value);
}

// Joins two counts: the rows for today, and everything else the list holds (overdue goals, the
// finish and go picks at one each, and the twins). Three for today, one overdue and a finish pick
// give "3 + 2". When one side is zero the plain sum is shown, so two overdue alone give "2".
std::optional<SidebarHint> heuteBadge(const Rows& items, const Inputs& inputs, const QDateTime& now,
                                      const SteeringTallies* kept)
{
    const HeuteModel model = HeuteModel::build(items, inputs.today, now, kept);
    const qsizetype today = qsizetype(model.today.size());
    const qsizetype others = qsizetype(model.overdue.size()) + (model.finish ? 1 : 0) + (model.go ? 1 : 0)
        + qsizetype(model.twins.size());
    if (today + others == 0)
        return std::nullopt;
    if (today > 0 && others > 0)
        return SidebarHint{number(today) + QStringLiteral(" + ") + number(others), false};
    return SidebarHint{number(today + others), false};
}

// Counts projects, not processes: the set merges servers and containers by project path. Two
// servers and a container in one project plus a server in another give "2", and with one simulator
// booted "2 · 1 sim.". Simulators belong to no project here, so they are counted apart and can
// stand alone.
std::optional<SidebarHint> laeuftBadge(const Inputs& inputs)
{
    // No sweep has delivered yet; this looks the same as a sweep that found nothing.
    if (!inputs.running)
        return std::nullopt;
    QSet<QString> projects;
    for (const Abraeumer::Server& server : inputs.running->servers)
        projects.insert(server.projectPath);
    for (const Abraeumer::Container& container : inputs.running->containers)
        projects.insert(container.projectPath);
    const qsizetype running = projects.size();
    const auto simulators = qsizetype(inputs.running->simulators.size());
    const QString sims = number(simulators) + QStringLiteral(" sim.");
    if (running > 0)
        return SidebarHint{simulators > 0 ? number(running) + QStringLiteral(" · ") + sims : number(running), false};
    if (simulators > 0)
        return SidebarHint{sims, false};
    return std::nullopt;
}

// The number of open entries goes first. Without a report, or with one that has nothing open, the
// hint names the hour instead, so this list has a badge in every case.
std::optional<SidebarHint> feierabendBadge(const Inputs& inputs)
{
    if (inputs.eveningReport) {
        if (const auto open = qsizetype(inputs.eveningReport->open().size()); open > 0)
            return SidebarHint{number(open), true};
    }
    return SidebarHint{QStringLiteral("from 17:00"), false};
}

std::optional<QString> heuteSubtitle(const Rows& items, const QDateTime& now)
{
    if (items.empty())
        return std::nullopt;
    // hasDecision() is asked with the caller's time, so the split can shift as time passes though
    // the rows stay the same. Ten rows with four decided read "6 left · 4 of 10 decided".
    const auto decided = qsizetype(
        std::count_if(items.begin(), items.end(), [&now](const SteeringItem& item) { return item.hasDecision(now); }));
    const auto total = qsizetype(items.size());
    return number(total - decided) + QStringLiteral(" left · ") + number(decided) + QStringLiteral(" of ")
        + number(total) + QStringLiteral(" decided");
}

// Puts the steering verdict first and the tools after it, in one pair of brackets. The row is
// found by exact path; a project without a row, or whose row has no label at this time, shows its
// tools only.
QString workingLabel(const SessionWatch::ProjectGroup& project, const Rows& items, const QDateTime& now)
{
    QStringList parts;
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&project](const SteeringItem& row) { return row.path == project.path; });
    if (item != items.end()) {
        if (auto label = SteeringLists::verdictLabel(*item, now))
            parts << *label;
    }
    if (!project.tools.isEmpty())
        parts << project.tools.join(QStringLiteral(", "));
    return project.name + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
}

QString arbeitSubtitle(const Rows& items, const Inputs& inputs, const QDateTime& now)
{
    const auto& projects = inputs.workingProjects;
    // With no agent at work the subtitle explains the list instead and names the look-back in
    // days.
    if (projects.empty())
        return QStringLiteral("The last ") + QString::number(inputs.arbeitDays)
            + QStringLiteral(" days: commits, GitHub pushes and Claude sessions.");
    QStringList labels;
    // Six projects give four names and " and 2 more."; with exactly four, nothing is left over and
    // the sentence just ends.
    const auto named = std::min(namedWorkingProjects, qsizetype(projects.size()));
    for (qsizetype i = 0; i < named; ++i)
        labels << workingLabel(projects[size_t(i)], items, now);
    const qsizetype more = qsizetype(projects.size()) - named;
    const QString end = more > 0 ? QStringLiteral(" and ") + number(more) + QStringLiteral(" more.")
                                 : QStringLiteral(".");
    return QStringLiteral("Open right now: ") + labels.join(QStringLiteral(", ")) + end;
}

} // namespace

// Each slice is optional: one that is not attached leaves its fields at their defaults, so the
// lists still work with what is there.
Inputs Inputs::ofStore(const WibbeltStore& store)
{
    Inputs inputs;
    if (const DoormanStore* doorman = store.findSlice<DoormanStore>()) {
        inputs.arbeitDays = doorman->arbeitDays();
        const DoormanState& found = doorman->state();
        inputs.today.doormanMatches = doorman->lookAlikes().matches();
        inputs.workingProjects = SessionWatch::byProject(found.sessions);
        inputs.running = found.running;
        inputs.eveningReport = found.eveningReport;
    }
    // The badge counts the sessions that have waited ten minutes or more.
    const QDateTime now = steeringNow(store);
    if (const UsageReading* usage = ProjectReadModel::find<UsageReading>(store))
        inputs.sessionsWaiting = usage->sessionsWaiting(10, now);
    if (const GoalStore* goals = store.findSlice<GoalStore>()) {
        const Rows& rows = steeringItems(store);
        // Has to follow the doorman's part above: the matches are already in `today` when it is
        // moved in, and the result replaces the whole of it. Filling the matches afterwards would
        // hide them from withGoals().
        inputs.today = HeuteModel::withGoals(std::move(inputs.today), goals->goals(), rows, now, goals->calendar(),
                                             steeringTallies(store));
    }
    return inputs;
}

const std::array<MainList, 5>& lists()
{
    // Built once on the first call, so the returned reference stays valid for the rest of the
    // program.
    static const std::array<MainList, 5> lists{MainList::Heute, MainList::Laeuft, MainList::Arbeit, MainList::Sessions,
                                               MainList::Feierabend};
    return lists;
}

// `kept` matters to the first list only; the other lists ignore it, the rows and the time.
std::optional<SidebarHint> badge(MainList list, const Rows& items, const Inputs& inputs, const QDateTime& now,
                                 const SteeringTallies* kept)
{
    switch (list) {
    case MainList::Heute:
        return heuteBadge(items, inputs, now, kept);
    case MainList::Laeuft:
        return laeuftBadge(inputs);
    case MainList::Arbeit:
        if (inputs.workingProjects.empty())
            return std::nullopt;
        return SidebarHint{number(qsizetype(inputs.workingProjects.size())) + QStringLiteral(" open"), false};
    case MainList::Sessions:
        // An unknown number of waiting sessions and zero both show no badge.
        if (!inputs.sessionsWaiting || *inputs.sessionsWaiting <= 0)
            return std::nullopt;
        return SidebarHint{number(*inputs.sessionsWaiting) + QStringLiteral(" waiting"), true};
    case MainList::Feierabend:
        return feierabendBadge(inputs);
    default:
        return std::nullopt;
    }
}

std::optional<QString> subtitle(MainList list, const Rows& items, const Inputs& inputs, const QDateTime& now)
{
    if (list == MainList::Heute)
        return heuteSubtitle(items, now);
    if (list == MainList::Arbeit)
        return arbeitSubtitle(items, inputs, now);
    return std::nullopt;
}

} // namespace tavrin::DoormanLists
