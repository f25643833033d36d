#pragma once

// Work still running on the machine for the user's projects (dev servers, Docker containers,
// booted simulators) and the stopping of it. Finding that work, and stopping a dev server, is
// the process sweep's job, which the store is handed; stopping containers and simulators is
// here. Every stop blocks.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Abraeumer {

struct Server {
    qint64 pid = 0;
    QString name;
    QList<int> ports;
    QString projectPath;
    QString projectName;
    // The process as the sweep found it, so that a stop reaches that process only: its start
    // (clock ticks after boot; 0 when it could not be read) and its command line.
    quint64 started = 0;
    QString command;
    bool operator==(const Server&) const = default;
};

// What a stop did to a dev server's process.
enum class ServerStop {
    ended, // it ended when asked to
    killed, // it did not end when asked to and was killed
    gone, // it had ended before: its process id is gone or now another process's
    moved, // it works outside its project now: left running
    changed, // the process now runs another command: left running
    foreign, // the process is not the user's own: left running
    unchecked, // it could not be checked against the process the sweep found: left running
    failed, // it was asked to end but is still running
};
// Whether the server is no longer running after the stop.
bool isStopped(ServerStop outcome);
// What the stop did, for the status line: "stopped", "left running: it works outside its project".
QString describe(ServerStop outcome);

struct Container {
    QString id;
    QString name;
    QString projectPath;
    QString projectName;
    bool operator==(const Container&) const = default;
};

struct Simulator {
    QString udid;
    QString name;
    std::optional<QDateTime> lastUsed;
    bool operator==(const Simulator&) const = default;
};

struct Snapshot {
    QDateTime at;
    std::vector<Server> servers;
    std::vector<Simulator> simulators;
    std::vector<Container> containers;

    // Those whose project path is exactly `path`, in snapshot order.
    std::vector<Server> serversIn(const QString& path) const;
    std::vector<Container> containersIn(const QString& path) const;
    bool operator==(const Snapshot&) const = default;
};

// `docker stop` with every id in one run (60 s); false for an empty list or without docker.
bool stop(const std::vector<Container>& containers);
// `xcrun simctl shutdown <udid>` (60 s); false when the tool is missing or fails.
bool shutdown(const Simulator& simulator);

} // namespace tavrin::Abraeumer
