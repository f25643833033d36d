/*
 * Collects dev servers, booted simulators and Compose containers for a set of projects into one
 * Snapshot. snapshot() runs the three collectors concurrently and checks for cancellation once
 * they are back. The server path is the longest: the ss output becomes a port table,
 * confirmedOwners() checks it against the sockets, candidatesIn() keeps the processes working
 * inside a project, and the process tree then removes those under an agent or editor session. The
 * two parsers work on text alone and start no process.
 */
#include "Tavrin/Hygiene/ProcessSweep.h"

#include "Tavrin/Hygiene/AndroidEmulators.h"
#include "Tavrin/Hygiene/ProcessCommands.h"
#include "Tavrin/Hygiene/ProcessIdentity.h"
#include "Tavrin/Hygiene/ProcessTree.h"
#include "Tavrin/Hygiene/QuietRun.h"
#include "Tavrin/Hygiene/SocketInodes.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "common/Cancelled.h"
#include "common/Concurrently.h"
#include "common/ToolLocator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace tavrin::Abraeumer {

namespace {

using namespace std::chrono_literals;

// Equal to the number of ancestors underSession() tests. A smaller value here would leave the
// farther ancestors to be judged by their short names alone.
constexpr int ancestorsRead = 12;

// The kernel names working folders with their links resolved, so a project is matched by its
// resolved folder too; the record keeps the folder as the portfolio names it.
std::optional<Project> owningProject(const QString& folder, const std::vector<Project>& projects)
{
    std::optional<std::size_t> best;
    qsizetype bestLength = -1;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        const QString resolved = QFileInfo(projects[i].path).canonicalFilePath();
        for (const QString& path : {projects[i].path, resolved}) {
            // The added slash keeps /w/app2 from counting as inside /w/app. canonicalFilePath() is
            // empty for a folder that does not exist; without the first test, the slash alone
            // would then match every absolute folder.
            if (path.isEmpty() || !(folder == path || folder.startsWith(path + u'/')))
                continue;
            // The longest path wins, so with projects at /w and /w/app the folder /w/app/src
            // belongs to /w/app. On equal lengths the project listed first stays.
            if (path.size() > bestLength) {
                best = i;
                bestLength = path.size();
            }
        }
    }
    return best ? std::optional(projects[*best]) : std::nullopt;
}

// The executables of the first ancestors of each pid, where /proc lets them be read.
QHash<qint64, QString> ancestorExecutables(const QList<qint64>& pids, const QHash<qint64, qint64>& parent)
{
    QHash<qint64, QString> executables;
    for (const qint64 pid : pids) {
        // Starts at the parent, as the process itself is not part of the session test. The step
        // limit also ends the walk if the parent table holds a loop.
        qint64 at = parent.value(pid, 0);
        for (int step = 0; step < ancestorsRead && at > 1; ++step) {
            // Processes often share ancestors, so each link is read once. One that cannot be read
            // is stored as an empty path and not tried again.
            if (!executables.contains(at))
                executables.insert(at, QFileInfo(QStringLiteral("/proc/%1/exe").arg(at)).symLinkTarget());
            at = parent.value(at, 0);
        }
    }
    return executables;
}

// A listening process paired with the project its working folder lies in.
struct Candidate {
    qint64 pid = 0;
    Project project;
};

// Leaves out this program itself and processes whose working folder is unreadable or outside the
// projects. The order is that of the hash, which is not fixed; listeningServers() sorts its result
// at the end.
std::vector<Candidate> candidatesIn(const QHash<qint64, QList<int>>& ports, const std::vector<Project>& projects)
{
    std::vector<Candidate> candidates;
    const qint64 own = ::getpid();
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) {
        if (it.key() == own)
            continue;
        const std::optional<QString> folder = LoadWatch::workingDirectory(it.key());
        const std::optional<Project> project = folder ? owningProject(*folder, projects) : std::nullopt;
        if (project)
            candidates.push_back({it.key(), *project});
    }
    return candidates;
}

// The time in UTC: 12:00 at +02:00 becomes 10:00. A text without an offset is taken as local time
// first. None for a value that is not a string or does not read as a date.
std::optional<QDateTime> isoDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODate);
    return date.isValid() ? std::optional(date.toUTC()) : std::nullopt;
}

// A missing or null lastUsedAt is accepted, while a number there rejects the device and with it
// the whole listing in parseSimctl(). A string that is no date passes here and simply gives no
// date in isoDate().
bool isDevice(const QJsonValue& value)
{
    const QJsonObject device = value.toObject();
    const QJsonValue lastUsed = device.value(QStringLiteral("lastUsedAt"));
    return value.isObject() && device.value(QStringLiteral("udid")).isString()
        && device.value(QStringLiteral("name")).isString() && device.value(QStringLiteral("state")).isString()
        && (lastUsed.isUndefined() || lastUsed.isNull() || lastUsed.isString());
}

} // namespace

// Works in two passes. The first keeps an owner named by ss if it holds a socket of the port, and
// marks the port unsure otherwise; the second finds the holders of the unsure ports' sockets. If
// ss names pid 40 for port 3000 but 40 holds none of its sockets, 3000 becomes unsure, and pid 41,
// which holds the inode the kernel's tables list for 3000, is added.
QHash<qint64, QList<int>> confirmedOwners(const ListeningTable& table, const QString& proc)
{
    // The kernel's tables are slow to make on a busy machine: read only where ss gave no inode.
    std::optional<QHash<int, SocketInodes::Inodes>> tables;
    const auto socketsOf = [&](int port, bool fromTables) {
        if (!fromTables && table.inodes.contains(port))
            return table.inodes.value(port);
        if (!tables)
            tables = SocketInodes::listening(proc);
        return tables->value(port);
    };
    // Takes over the ports ss was already unsure of, so they reach the second pass even when no
    // named owner is rejected.
    ListeningTable confirmed{{}, table.unsure, {}};
    for (auto it = table.ports.cbegin(); it != table.ports.cend(); ++it) {
        const SocketInodes::Inodes held = SocketInodes::heldBy(it.key(), proc);
        for (const int port : it.value()) {
            if (held.intersects(socketsOf(port, false)))
                confirmed.add(it.key(), port);
            else
                confirmed.addUnsure(port);
        }
    }
    // Where ss leaves doubt, the holders of the port's sockets are its owners.
    QHash<int, SocketInodes::Inodes> unsure;
    // The inodes of all unsure ports are joined so that the holders are searched for in one call;
    // the loops below assign them back to their ports.
    SocketInodes::Inodes wanted;
    for (const int port : confirmed.unsure) {
        unsure.insert(port, socketsOf(port, true));
        wanted.unite(unsure.value(port));
    }
    const QHash<qint64, SocketInodes::Inodes> holders = SocketInodes::holders(wanted, proc);
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        for (auto port = unsure.cbegin(); port != unsure.cend(); ++port) {
            if (it.value().intersects(port.value()))
                confirmed.add(it.key(), port.key());
        }
    }
    return confirmed.ports;
}

QString label(const QString& args, const QString& fallback)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QStringList words = args.split(blanks, Qt::SkipEmptyParts);
    if (!words.isEmpty() && LoadWatch::interpreters().contains(LoadWatch::lastPathComponent(words.first()).toLower())) {
        // The first -m in the line decides. With python3 among the interpreters, "python3 -m
        // http.server 8000" gives "http.server"; an -m with no word after it falls through to
        // parentLabel().
        const qsizetype module = words.indexOf(QStringLiteral("-m"));
        if (module >= 0 && module + 1 < words.size())
            return words.at(module + 1);
    }
    return LoadWatch::parentLabel(args).value_or(fallback);
}

std::vector<Simulator> parseSimctl(const QString& json)
{
    // Text that is not JSON gives a null document with an empty object, so it ends at the same
    // test as a missing "devices".
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    const QJsonValue devices = document.object().value(QStringLiteral("devices"));
    if (!devices.isObject())
        return {};
    std::vector<Simulator> booted;
    for (const QJsonValue& runtime : devices.toObject()) {
        if (!runtime.isArray())
            return {};
        for (const QJsonValue& value : runtime.toArray()) {
            // Checked before the state is looked at, so a malformed device that is shut down also
            // empties the result, including devices already collected.
            if (!isDevice(value))
                return {};
            const QJsonObject device = value.toObject();
            if (device.value(QStringLiteral("state")).toString() != QStringLiteral("Booted"))
                continue;
            booted.push_back({device.value(QStringLiteral("udid")).toString(),
                              device.value(QStringLiteral("name")).toString(),
                              isoDate(device.value(QStringLiteral("lastUsedAt")))});
        }
    }
    // Stable, so that devices of the same name, for instance under two runtimes, keep the order in
    // which they were read.
    std::stable_sort(booted.begin(), booted.end(),
                     [](const Simulator& a, const Simulator& b) { return a.name < b.name; });
    return booted;
}

std::vector<Container> parseDocker(const QString& listing, const std::vector<Project>& projects)
{
    std::vector<Container> containers;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // docker prints an empty label for a container that Compose did not start. The split keeps
        // empty fields, so such a line still has three and is dropped by the second test.
        if (fields.size() < 3 || fields.at(2).isEmpty())
            continue;
        if (const std::optional<Project> project = owningProject(fields.at(2), projects))
            containers.push_back({fields.at(0), fields.at(1), project->path, project->name});
    }
    return containers;
}

std::vector<Server> listeningServers(const std::vector<Project>& projects, std::stop_token stop)
{
    const std::optional<QString> ss = LoadWatch::systemTool(QStringLiteral("ss"));
    const std::optional<ProcessResult> listed = ss ? runQuietly(*ss, {QStringLiteral("-ltnpHe")}, 15s, stop)
                                                   : std::nullopt;
    if (!listed)
        return {};
    // The exit status of ss is not consulted, unlike that of simctl and docker: whatever it
    // printed is parsed.
    const QHash<qint64, QList<int>> ports = confirmedOwners(ListeningTable::parse(listed->output));
    const std::vector<Candidate> candidates = candidatesIn(ports, projects);
    if (candidates.empty())
        return {};
    // Without the tree a session's server could not be told from the others, so none is returned
    // rather than all. It is read only once there are candidates.
    const std::optional<ProcessTree> tree = listTree(stop);
    if (!tree)
        return {};
    const TreeMaps tables = maps(*tree);
    QList<qint64> all;
    for (const Candidate& candidate : candidates)
        all.append(candidate.pid);
    const QHash<qint64, QString> executables = ancestorExecutables(all, tables.parent);
    std::vector<Candidate> kept;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept), [&](const Candidate& candidate) {
        return !underSession(candidate.pid, tables.parent, tables.comm, executables);
    });
    QList<qint64> keptPids;
    for (const Candidate& candidate : kept)
        keptPids.append(candidate.pid);
    // Asked after the session filter, so command lines are fetched just for the servers that stay.
    const QHash<qint64, QString> args = LoadWatch::parentArgs(keptPids, stop);
    std::vector<Server> servers;
    for (const Candidate& candidate : kept) {
        // A process can be missing from the tree, which was read later than the ports; pid 812 is
        // then called "Process 812" unless its command line gives a name.
        const QString fallback = tree->contains(candidate.pid)
            ? LoadWatch::lastPathComponent(tree->value(candidate.pid).comm)
            : QStringLiteral("Process %1").arg(candidate.pid);
        // When the identity cannot be read, the server is still listed, with a start of 0 and an
        // empty command.
        const std::optional<LoadWatch::ProcessIdentity> identity = LoadWatch::ProcessIdentity::read(candidate.pid);
        servers.push_back({candidate.pid, label(args.value(candidate.pid), fallback), ports.value(candidate.pid),
                           candidate.project.path, candidate.project.name, identity ? identity->started : 0,
                           identity ? identity->command : QString()});
    }
    // The pid settles equal project names. As pids are distinct, the order is the same for the
    // same servers, whatever order the hash gave.
    std::sort(servers.begin(), servers.end(), [](const Server& a, const Server& b) {
        return a.projectName != b.projectName ? a.projectName < b.projectName : a.pid < b.pid;
    });
    return servers;
}

// A missing or failing xcrun does not end the search: the emulators are looked up in either case.
// They are appended after the simctl devices, so the sorting by name in parseSimctl() does not
// cover them.
std::vector<Simulator> bootedSimulators(std::stop_token stop)
{
    const std::optional<QString> xcrun = ToolLocator::find(QStringLiteral("xcrun"));
    const std::optional<ProcessResult> listed = xcrun
        ? runQuietly(*xcrun,
                     {QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("devices"),
                      QStringLiteral("booted"), QStringLiteral("-j")},
                     15s, stop)
        : std::nullopt;
    std::vector<Simulator> booted = listed && listed->succeeded() ? parseSimctl(listed->output)
                                                                  : std::vector<Simulator>{};
    // Where there is no simctl, the simulators a developer runs are Android emulators.
    std::ranges::move(AndroidEmulators::running(stop), std::back_inserter(booted));
    return booted;
}

std::vector<Container> runningContainers(const std::vector<Project>& projects, std::stop_token stop)
{
    const std::optional<QString> docker = CloudTraceScanner::dockerPath();
    if (!docker)
        return {};
    // The tabs and the order of the three columns are what parseDocker() relies on; changing one
    // side means changing the other.
    const QString format = QStringLiteral("{{.ID}}\t{{.Names}}\t{{.Label \"com.docker.compose.project.working_dir\"}}");
    const std::optional<ProcessResult> listed = runQuietly(
        *docker, {QStringLiteral("ps"), QStringLiteral("--format"), format}, 10s, stop);
    return listed && listed->succeeded() ? parseDocker(listed->output, projects) : std::vector<Container>{};
}

Snapshot snapshot(const std::vector<Project>& projects, const QDateTime& at, std::stop_token stop)
{
    Snapshot taken;
    taken.at = at;
    // Each task writes a different member of `taken`, so no lock is needed. The tasks hold
    // references to locals, so all must have ended before this function returns.
    runConcurrently({[&] { taken.servers = listeningServers(projects, stop); },
                     [&] { taken.simulators = bootedSimulators(stop); },
                     [&] { taken.containers = runningContainers(projects, stop); }});
    // A cancelled collector may hand back an empty or partial list. Checking here keeps such a
    // sweep from being returned as if it were complete.
    throwIfCancelled(stop);
    return taken;
}

} // namespace tavrin::Abraeumer
