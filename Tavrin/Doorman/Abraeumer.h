#pragma once

// Work still running on the machine for the user's projects (dev servers, Docker containers,
// booted simulators) and the stopping of it. Finding that work is the process sweep's job, which
// the store is handed; stopping is here. Every stop blocks.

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
    bool operator==(const Server&) const = default;
};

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

// Ends one dev server, but only while it still works in its project folder (a process id may
// have been reused): gone or elsewhere counts as stopped and nothing is sent. SIGTERM, up to
// 3 s to end, then SIGKILL; true when it ended or the kill was delivered.
bool stop(const Server& server);
// `docker stop` with every id in one run (60 s); false for an empty list or without docker.
bool stop(const std::vector<Container>& containers);
// `xcrun simctl shutdown <udid>` (60 s); false when the tool is missing or fails.
bool shutdown(const Simulator& simulator);

} // namespace tavrin::Abraeumer
