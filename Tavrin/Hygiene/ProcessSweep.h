#pragma once

// The process sweep: what is left running on this machine for the portfolio's projects. Dev
// servers are the processes listening on TCP ports (ss, checked against the sockets each holds)
// whose working folder lies in a project and that no agent or editor session started; containers are those Docker
// Compose started in a project folder; simulators are the booted ones. No call fails: a tool that cannot run or prints
// what does not read shrinks the result. The blocking calls take a stop token.

#include "Tavrin/Hygiene/ListeningTable.h"
#include "Tavrin/ReadModel/AgentSessions.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::Abraeumer {

using Project = SessionWatch::Project;

// The ports each process listens on, distinct and ascending: the owners `ss` names where the
// process holds the socket ss names (or, without its inode, a listening socket of the port in
// the kernel's tables), and for a port whose owners are unsure or untrue, the processes that
// hold its sockets. Only what this user may read is seen.
QHash<qint64, QList<int>> confirmedOwners(const ListeningTable& table, const QString& proc = QStringLiteral("/proc"));
// A server's name: the module an interpreter runs with -m, else the program the command line
// names, else the fallback.
QString label(const QString& args, const QString& fallback);
// The booted devices of `simctl list devices booted -j`, by name; none when the JSON does not
// decode as a whole.
std::vector<Simulator> parseSimctl(const QString& json);
// Containers of "id<TAB>names<TAB>compose working folder" lines whose folder lies in a project.
std::vector<Container> parseDocker(const QString& listing, const std::vector<Project>& projects);

std::vector<Server> listeningServers(const std::vector<Project>& projects, std::stop_token stop = {});
std::vector<Simulator> bootedSimulators(std::stop_token stop = {});
std::vector<Container> runningContainers(const std::vector<Project>& projects, std::stop_token stop = {});
// The three collections side by side, stamped `at`: the caller's moment, which the views share.
Snapshot snapshot(const std::vector<Project>& projects, const QDateTime& at, std::stop_token stop = {});

} // namespace tavrin::Abraeumer
