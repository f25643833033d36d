/*
 * Makes the whole list from the inputs alone. rows() starts with the orchestrator's heading and
 * entry, sorts the other sessions into three groups and gives each group that has sessions a
 * heading followed by its rows. The group number ties the pieces together: groupOf() chooses it,
 * and the array of heading statuses is read by it.
 */
#include "Tavrin/Usage/Views/SessionsListRows.h"

#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Usage/SessionText.h"

#include <array>

namespace tavrin::SessionsListRows {

namespace {

using Status = ClaudeSession::Status;

// Being busy wins over having a session of its own, so "thinking…" replaces either of the other
// subtitles.
ListRow orchestratorRow(const Inputs& inputs)
{
    QString subtitle;
    if (inputs.orchestratorBusy)
        subtitle = QStringLiteral("thinking…");
    else if (inputs.orchestratorId)
        subtitle = QStringLiteral("Also open in the Claude app. Here: ask about sessions, brain and projects.");
    else
        subtitle = QStringLiteral(
            "Ask what needs you, which sessions can go, where each one stands. It reads; you send.");
    return ListRow::item(QStringLiteral("orchestrator"), QStringLiteral("Ask the Orchestrator"), subtitle, std::nullopt,
                         orchestratorRoute);
}

// No project gives no mark at all. A project whose decision does not count at `now` still goes
// through VerdictLook, with no verdict.
std::optional<RowMark> markOf(const std::optional<SteeringItem>& project, const QDateTime& now)
{
    if (!project)
        return std::nullopt;
    return VerdictLook::mark(project->hasDecision(now) ? std::optional(project->decision->verdict) : std::nullopt);
}

ListRow sessionRow(const ClaudeSession& session, const Inputs& inputs)
{
    const std::optional<SteeringItem> project = inputs.projectOf ? inputs.projectOf(session) : std::nullopt;
    // Parked and stopped need only a recorded decision, whereas markOf() also asks whether it
    // holds at `now`.
    const bool decided = project && project->decision;
    SessionText::RowFacts facts;
    facts.projectName = project ? std::optional(project->name) : std::nullopt;
    facts.cwd = session.cwd;
    facts.status = session.status;
    facts.statusSince = session.statusSince;
    facts.parked = decided && project->decision->verdict == PortfolioDecision::Verdict::Park;
    facts.stopped = decided && project->decision->verdict == PortfolioDecision::Verdict::Stopp;
    // Stays false without a project or without the toolsOf function, both of which are optional.
    facts.codexToo = project && inputs.toolsOf && inputs.toolsOf(project->path).contains(QStringLiteral("Codex"));
    ListRow row = ListRow::item(QStringLiteral("ses:") + session.id(), session.name,
                                SessionText::rowSubtitle(facts, inputs.now), markOf(project, inputs.now),
                                routeOf(session));
    // Only a waiting row gets the alert and, if its peek has a pending command, that command in
    // `mono`.
    if (session.status == Status::Waiting) {
        row.trailing = QStringLiteral("waiting");
        row.trailingAlert = true;
        if (const auto peek = inputs.peeks.constFind(session.id()); peek != inputs.peeks.cend() && peek->pending)
            row.mono = *peek->pending;
    }
    return row;
}

// The numbers are places in the arrays of rows() and also the order on screen. A new group needs a
// change in both arrays there.
int groupOf(Status status)
{
    switch (status) {
    case Status::Waiting:
        return 0;
    case Status::Busy:
        return 1;
    // An unknown status counts as idle, so such a session is still listed.
    case Status::Idle:
    case Status::Unknown:
        break;
    }
    return 2;
}

} // namespace

QString routeOf(const ClaudeSession& session)
{
    return QStringLiteral("ses:") + session.id();
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    std::vector<ListRow> lines{ListRow::section(QStringLiteral("section:orchestrator"), QStringLiteral("Orchestrator")),
                               orchestratorRow(inputs)};
    // Pointers into inputs.sessions are enough, as the inputs outlast this call. Store order is
    // kept: idle A, waiting B, busy C and unknown D come out as B, C, then A and D under the idle
    // heading.
    std::array<std::vector<const ClaudeSession*>, 3> groups;
    for (const ClaudeSession& session : inputs.sessions) {
        if (!inputs.orchestratorId || session.id() != *inputs.orchestratorId)
            groups[std::size_t(groupOf(session.status))].push_back(&session);
    }
    // Also reached when the orchestrator's own session is the only one running, since it was left
    // out above.
    if (groups[0].empty() && groups[1].empty() && groups[2].empty()) {
        lines.push_back(
            ListRow::emptyLine(QStringLiteral("No other Claude Code session is running."), QStringLiteral("moon.zzz")));
        return lines;
    }
    const std::array<Status, 3> heads{Status::Waiting, Status::Busy, Status::Idle};
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (groups[group].empty())
            continue;
        // The key uses the group's fixed number, not its place on screen: with nobody waiting, the
        // first heading here is "section:1".
        lines.push_back(ListRow::section(QStringLiteral("section:") + QString::number(group),
                                         SessionText::groupTitle(heads[group])));
        for (const ClaudeSession* session : groups[group])
            lines.push_back(sessionRow(*session, inputs));
    }
    return lines;
}

} // namespace tavrin::SessionsListRows
