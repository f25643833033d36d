#pragma once

// The records the e-ink display and the keypad read of the other features, each through the
// reading of the feature that owns them: the to-dos and goals (DisplayTodoReading, OpenGoalsReading),
// the agents' sessions and pace (SessionLimitsReading), the home folder's volume and the disk
// watch's worst one (VolumeReading).

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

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

} // namespace tavrin
