#pragma once

// How much of the processor is in use, and which groups of processes are behind a heavy CPU or
// memory load: each named by its program, the project it runs in, the program that started it
// and a plain explanation. CPU figures are recent, from two readings of /proc a moment apart
// (the process listing's own figure is a lifetime average). Functions without state; the
// sampling blocks.

#include "Tavrin/Hygiene/ProcessExplainer.h"
#include "Tavrin/Hygiene/ProcessIdentity.h"
#include "Tavrin/Hygiene/ProcessTree.h"
#include "Tavrin/MainWindow/CpuLoad.h"
#include "Tavrin/Platform/ProcessorTime.h"
#include "Tavrin/ReadModel/AgentSessions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::LoadWatch {

class LoadBaseline;

struct Proc {
    qint64 pid = 0;
    qint64 ppid = 0;
    double cpu = 0; // percent of one core; a busy multi-threaded process exceeds 100
    qint64 rss = 0; // bytes
    QString name;
    quint64 started = 0; // clock ticks after boot
    bool operator==(const Proc&) const = default;
};

// One reading of a process's counters in /proc.
struct Reading {
    qint64 pid = 0;
    qint64 ppid = 0;
    quint64 ticks = 0; // user and system time, in clock ticks
    qint64 rssPages = 0;
    QString name;
    quint64 started = 0; // clock ticks after boot
    bool operator==(const Reading&) const = default;
};

// The counters of every process at one moment.
struct Readings {
    std::vector<Reading> processes;
    std::chrono::steady_clock::time_point at;
    // The kernel's count of the processors' busy time then; absent when it could not be read.
    std::optional<ProcessorTime::Times> processors;
};

struct Group {
    QString name;
    std::optional<QString> project;
    std::optional<QString> parent;
    int count = 0;
    double cpu = 0;
    qint64 rss = 0;
    QList<qint64> pids;
    std::optional<QString> command;
    std::optional<ProcessExplainer::Explanation> explanation;
    bool underSession = false;
    // Each process as it was measured, so that a stop can tell it from a later one with its id.
    QHash<qint64, ProcessIdentity> members;

    QString id() const;
    std::optional<QString> program() const;
    bool operator==(const Group&) const = default;
};

struct Snapshot {
    QDateTime at;
    // 0 to 1 of all cores busy since the reading before, as the kernel counts it: every process,
    // also those that started or ended in between.
    double cpuShare = 0;
    std::vector<Group> byCPU; // at most 5, cpu of at least 5.0, highest first
    std::vector<Group> byMemory; // at most 5, highest rss first
    bool operator==(const Snapshot&) const = default;
};

struct Streak {
    double threshold = CpuLoad::highShare;
    int needed = 3;
    int count = 0;
    bool operator==(const Streak&) const = default;
};

inline constexpr double heavyCPU = 5.0;
inline constexpr qint64 heavyMemory = 199'999'999; // more than this many bytes

bool isHeavy(const Proc& proc);

// A process's program by its whole file name: the target of /proc/<pid>/exe (`exe`), else, where
// that is not ours to read (another user's process), the first word of its command line when
// the kernel's name, cut at 15 characters, begins it; else the kernel's name.
QString programName(const QString& exe, const QByteArray& cmdline, const QString& kernelName);
// A /proc/<pid>/stat line: the name stands in parentheses and may hold blanks and parentheses.
std::optional<Reading> parseStat(const QByteArray& line);
// Every process of /proc now.
std::vector<Reading> readProcesses();
// The processes of `after` with their CPU over the `seconds` between; one not in `before` (or
// whose pid another process had then) used all of its time within them.
std::vector<Proc> between(const std::vector<Reading>& before, const std::vector<Reading>& after, double seconds,
                          long ticksPerSecond, qint64 pageBytes);
// The CPU of every process: since the baseline's reading when it is recent (a round of the
// minute tick then reads /proc once), else between two readings `interval` apart. The new
// reading becomes the baseline of the next round.
// `machineShare`, when given, receives the share of all cores busy over the same span.
std::vector<Proc> sampleProcesses(std::chrono::milliseconds interval, std::stop_token stop = {},
                                  LoadBaseline* baseline = nullptr, std::optional<double>* machineShare = nullptr);

// The project a folder lies in (the deepest), else the top folder below a watch folder, else none.
std::optional<QString> project(const QString& folder, const std::vector<SessionWatch::Project>& projects,
                               const QStringList& watchFolders);
double cpuShare(const std::vector<Proc>& procs, int cores);
// The pids that are, or descend from, an agent or editor; every pid when the tree cannot be read.
QSet<qint64> sessionGuarded(const QList<qint64>& pids, std::stop_token stop = {});
QSet<qint64> sessionGuarded(const QList<qint64>& pids, const Abraeumer::TreeMaps& tree);

// The heavy processes of `procs` taken together by name, project and explanation, stamped `at`.
Snapshot group(const std::vector<Proc>& procs, const std::vector<SessionWatch::Project>& projects,
               const QStringList& watchFolders, int cores, const QDateTime& at, std::stop_token stop = {});
// A sample of the machine now, stamped `at`: the caller's moment, which the views share.
Snapshot snapshot(const std::vector<SessionWatch::Project>& projects, const QStringList& watchFolders, int cores,
                  const QDateTime& at, std::stop_token stop = {}, LoadBaseline* baseline = nullptr);

// "node ×3 in shop (from vite) — 143%", or with the memory in place of the CPU.
QString line(const Group& group, bool memory);
std::pair<QString, QString> cpuMessage(const Snapshot& snapshot);
std::pair<QString, QString> memoryMessage(const Snapshot& snapshot, bool critical);

} // namespace tavrin::LoadWatch
