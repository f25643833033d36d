#pragma once

// What the e-ink display and the keypad show of the other features: the projects In Progress
// and in Focus, the to-dos and goals, the agents' sessions, limits and pace, the home folder's
// volume and the disk watch's worst one. Each part is filled by the feature that owns the data and stays empty (a null
// function) while that feature is not attached; readers treat an empty part as no data.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

struct DisplayTodo {
    QString text;
    std::optional<QDateTime> due;
    QUuid id;
    bool operator==(const DisplayTodo&) const = default;
};

struct DisplayGoal {
    QString text;
    QDateTime due;
    QUuid id;
    bool operator==(const DisplayGoal&) const = default;
};

// An agent's pace: 0 "Use more", 1 "On track", 2 "Ease off", 3 "Brake", and its one-line reason.
struct DisplayPace {
    int level = 1;
    QString text;
    bool operator==(const DisplayPace&) const = default;
};

struct DisplayVolume {
    QString name;
    qint64 free = 0;
    qint64 total = 0;
    bool operator==(const DisplayVolume&) const = default;
};

// A Claude Code session running on this computer.
struct DisplaySession {
    QString name;
    // May be empty: the process id names the session then.
    QString sessionId;
    qint64 pid = 0;
    bool waiting = false;
};

// The disk watch's report: whether it has measured yet, and its worst volume (the most severe
// level, the least free space); none when the report has no volume.
struct DisplayStorage {
    bool measured = false;
    std::optional<DisplayVolume> worst;
};

struct DisplayReading {
    // Steering: the Focus list's paths in Focus order; its In Progress rows in Focus order (at
    // most three); every In Progress row, oldest stamp first; putting a project into Focus or
    // taking it out; and a watch of the Focus list.
    std::function<QStringList()> focusPaths;
    std::function<std::vector<SteeringItem>(const QDateTime& now)> focusRows;
    std::function<std::vector<SteeringItem>(const QDateTime& now)> inProgressRows;
    std::function<void(const QUuid& project, bool on)> setFocus;
    std::function<void(QObject* context, std::function<void()> changed)> watchFocus;

    // Goals: the open to-dos in open order, those overdue or due on the day of `now`, and the
    // open goals by due date.
    std::function<std::vector<DisplayTodo>()> openTodos;
    std::function<std::vector<DisplayTodo>(const QDateTime& now)> dueTodos;
    std::function<std::vector<DisplayGoal>()> openGoals;

    // Usage: the running sessions, in order; the stored
    // limits of "Claude" or "Codex"; a tool's pace for the given limits; Codex's limits read
    // afresh from its session logs (blocking: call it on a worker); the running sessions read
    // again from their files; and a probe of stale Claude limits.
    std::function<std::vector<DisplaySession>()> sessions;
    std::function<std::optional<ClaudeUsage::Limits>(const QString& tool)> storedLimits;
    std::function<std::optional<DisplayPace>(const QString& tool, const ClaudeUsage::Limits& limits,
                                             const QDateTime& now)>
        pace;
    std::function<std::optional<ClaudeUsage::Limits>(const QDateTime& now)> readCodexLimits;
    std::function<void()> refreshSessions;
    // A probe of the Claude limits when the stored readings are stale (and probing is allowed).
    std::function<QCoro::Task<>(const QDateTime& now)> probeLimitsIfStale;

    // DevSpace: the home folder's volume as the file system gives it at the call, none when it
    // cannot be read; the disk watch's last report.
    std::function<std::optional<DisplayVolume>()> homeVolume;
    std::function<DisplayStorage()> storage;
};

// The parts through the store; every part empty while no owner has filled one.
const DisplayReading& displayReading(const WibbeltStore& store);

} // namespace tavrin
