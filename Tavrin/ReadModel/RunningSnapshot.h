#pragma once

// The work still running on the machine for the user's projects, as its readers see it: dev
// servers, Docker containers and booted simulators, and what a stop did to a dev server. The
// doorman keeps the snapshot (ReadModel/RunningReading.h); the process sweep finds it.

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

// The server's ports, ":3000 :5173"; empty without ports.
QString portsLabel(const Server& server);

} // namespace tavrin::Abraeumer
