/*
 * Turns a snapshot of running work into list rows and into the text that says what a rest would
 * stop. Servers and containers are grouped by project path; the path is then exchanged for a
 * project key where the caller can supply one. `rows` and `firstKey` share the same ordering and
 * key helpers, so the first route is the first row that can be opened.
 */
#include "Tavrin/Hygiene/Views/StillRunningRows.h"

#include "Tavrin/DesignKit/RelativeWhen.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/ReadModel/NameOrder.h"

#include <QMap>

#include <algorithm>

namespace tavrin::StillRunningRows {

namespace {

struct ProjectLine {
    QString path;
    QString name;
    bool touched = false;
};

// Falls back to the path when no lookup was given or the lookup knows no project there, so a row
// has a key in either case.
QString keyOf(const Inputs& inputs, const QString& path)
{
    const std::optional<QString> id = inputs.projectKey ? inputs.projectKey(path) : std::nullopt;
    return id.value_or(path);
}

QString simulatorKey(const Abraeumer::Simulator& simulator)
{
    return QStringLiteral("sim:") + simulator.udid;
}

// Quiet projects first, each group by name.
std::vector<ProjectLine> orderedProjects(const Inputs& inputs)
{
    // Needs a snapshot: both callers return early without one.
    std::vector<ProjectLine> lines;
    for (const QString& path : projectPaths(*inputs.running))
        lines.push_back({path, projectName(*inputs.running, path), inputs.touchedToday.contains(path)});
    // A quiet "beta" comes before a touched "alpha", because the name decides only within a group.
    // The stable sort leaves equal names in the order of the snapshot.
    std::stable_sort(lines.begin(), lines.end(), [](const ProjectLine& a, const ProjectLine& b) {
        if (a.touched != b.touched)
            return !a.touched;
        return nameOrder::before(a.name, b.name);
    });
    return lines;
}

// The callbacks in the inputs may be unset, and calling an empty one would throw, so each is
// tested first. With a steering label "Label" a quiet project reads "Label · quiet", without one
// just "quiet".
ListRow projectRow(const Inputs& inputs, const ProjectLine& line)
{
    const std::optional<QString> label = inputs.steeringLabel ? inputs.steeringLabel(line.path) : std::nullopt;
    const QString state = line.touched ? QStringLiteral("touched today") : QStringLiteral("quiet");
    const QString key = keyOf(inputs, line.path);
    ListRow row = ListRow::item(key, line.name, label ? *label + QStringLiteral(" · ") + state : state,
                                inputs.mark ? inputs.mark(line.path) : std::nullopt, key);
    row.mono = processes(*inputs.running, line.path);
    row.tooltip = line.path;
    return row;
}

ListRow simulatorRow(const Inputs& inputs, const Abraeumer::Simulator& simulator)
{
    const QString subtitle = simulator.lastUsed
        ? relativeWhen(QStringLiteral("last used "), *simulator.lastUsed, inputs.now)
        : QStringLiteral("booted");
    const QString key = simulatorKey(simulator);
    ListRow row = ListRow::item(key, QStringLiteral("Simulator ") + simulator.name, subtitle, std::nullopt, key);
    row.markSpace = false;
    const bool stopping = inputs.stopping.contains(simulator.udid);
    // While the shut-down runs the action stays in the row but is unavailable, under a caption the
    // list does not act on.
    row.actions = {stopping ? RowAction::unavailable(shutDownCaption(true), QStringLiteral("Shutting down now"))
                            : RowAction::offered(shutDownCaption(false))};
    return row;
}

} // namespace

// Each path once, in order of first appearance, servers before containers: servers in /a and /b
// with containers in /b and /c give /a, /b, /c.
QStringList projectPaths(const Abraeumer::Snapshot& snapshot)
{
    QStringList paths;
    for (const Abraeumer::Server& server : snapshot.servers)
        if (!paths.contains(server.projectPath))
            paths << server.projectPath;
    for (const Abraeumer::Container& container : snapshot.containers)
        if (!paths.contains(container.projectPath))
            paths << container.projectPath;
    return paths;
}

// A server's project name wins over a container's. A path found in neither is named after its last
// component.
QString projectName(const Abraeumer::Snapshot& snapshot, const QString& path)
{
    for (const Abraeumer::Server& server : snapshot.servers)
        if (server.projectPath == path)
            return server.projectName;
    for (const Abraeumer::Container& container : snapshot.containers)
        if (container.projectPath == path)
            return container.projectName;
    return LoadWatch::lastPathComponent(path);
}

// One line per process, servers with their ports first, then containers such as "docker db"; empty
// when nothing runs in the path.
QString processes(const Abraeumer::Snapshot& snapshot, const QString& path)
{
    QStringList lines;
    for (const Abraeumer::Server& server : snapshot.serversIn(path))
        lines << server.name + QLatin1Char(' ') + Abraeumer::portsLabel(server);
    for (const Abraeumer::Container& container : snapshot.containersIn(path))
        lines << QStringLiteral("docker ") + container.name;
    return lines.join(QLatin1Char('\n'));
}

std::vector<ListRow> rows(const Inputs& inputs)
{
    // No rows at all means not yet known; the line about nothing running is kept for a snapshot
    // that is really empty.
    if (!inputs.running)
        return {};
    std::vector<ListRow> shown;
    for (const ProjectLine& line : orderedProjects(inputs))
        shown.push_back(projectRow(inputs, line));
    if (!inputs.running->simulators.empty()) {
        shown.push_back(ListRow::section(QStringLiteral("simulators"), QStringLiteral("Simulators")));
        for (const Abraeumer::Simulator& simulator : inputs.running->simulators)
            shown.push_back(simulatorRow(inputs, simulator));
    }
    if (shown.empty())
        shown.push_back(
            ListRow::emptyLine(QStringLiteral("Nothing is running on the side."), QStringLiteral("checkmark.circle")));
    return shown;
}

// Must follow the order of `rows`: the first project, else the first simulator. The section
// heading and the empty line have no key to offer here, so an empty snapshot gives none.
std::optional<QString> firstKey(const Inputs& inputs)
{
    if (!inputs.running)
        return std::nullopt;
    const std::vector<ProjectLine> projects = orderedProjects(inputs);
    if (!projects.empty())
        return keyOf(inputs, projects.front().path);
    if (!inputs.running->simulators.empty())
        return simulatorKey(inputs.running->simulators.front());
    return std::nullopt;
}

QString shutDownCaption(bool stopping)
{
    return stopping ? QStringLiteral("Shutting Down…") : QStringLiteral("Shut Down");
}

QString restingDetail(const std::vector<Abraeumer::Server>& servers,
                      const std::vector<Abraeumer::Container>& containers)
{
    // With nothing to stop the whole text is empty, closing sentence included.
    if (servers.empty() && containers.empty())
        return {};
    QStringList lines;
    for (const Abraeumer::Server& server : servers)
        lines << server.projectName + QStringLiteral(": ") + server.name + QLatin1Char(' ')
                + Abraeumer::portsLabel(server);
    // One line per project, named after its first container; the count stays plural.
    QMap<QString, std::pair<QString, int>> groups;
    // The map is keyed by path, so two projects of the same name keep separate lines; this list
    // remembers the paths in order of first appearance.
    QStringList order;
    for (const Abraeumer::Container& container : containers) {
        // Containers in /a, /b and /a end as a count of 2 for /a and 1 for /b, each under the
        // project name its first container gave.
        auto found = groups.find(container.projectPath);
        if (found == groups.end()) {
            groups.insert(container.projectPath, {container.projectName, 1});
            order << container.projectPath;
        } else {
            ++found->second;
        }
    }
    for (const QString& path : order)
        lines << groups[path].first + QStringLiteral(": ") + QString::number(groups[path].second)
                + QStringLiteral(" Docker containers (stopped, not deleted)");
    // Sorts server and container lines together by their text, so lines starting with the same
    // project name come to stand side by side whatever their kind.
    lines.sort();
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nProjects you worked on today stay as they are.");
}

} // namespace tavrin::StillRunningRows
