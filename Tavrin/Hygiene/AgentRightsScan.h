#pragma once

// Which permission settings the coding agents were given on this machine: Claude Code's own
// settings and each project's shared and personal settings, and the Codex configuration, with
// every allow rule rated and the settings that switch asking off noted. Reads only; a file that
// is missing adds nothing, and one that is there but does not read is named in the report.

#include "Tavrin/Hygiene/AgentRule.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::AgentRights {

struct Source {
    enum class Kind { claudeGlobal, claudeProject, claudeLocal, codex };

    Kind kind = Kind::claudeGlobal;
    QString path;
    std::optional<QString> project;
    bool projectDormant = false;
    std::optional<QDateTime> modified;
    std::vector<Rule> rules; // one per allow entry, in file order
    std::vector<Rule> notes; // settings that switch asking off

    // Notes then rules that are not normal, highest level first (stable).
    std::vector<Rule> flagged() const;
    Level worst() const;
    bool operator==(const Source&) const = default;
};

QString toString(Source::Kind kind);

struct Project {
    QString name;
    QString path;
    bool dormant = false;
    std::optional<QString> verdict; // its verdict's label, decided or else proposed
};

struct Report {
    QDateTime checkedAt;
    std::vector<Source> sources;
    QStringList unread; // why files that are there were not read (a link to a device, too large, not JSON)

    int ruleCount() const;
    int wide() const; // flagged entries of level weit
    int risky() const; // flagged entries of level riskant
    std::vector<Source> global() const; // the home files and Codex, in scan order
    // The project files: dormant first, worse first, more flagged first, then by name.
    std::vector<Source> projects() const;
    // Project files changed within `days` before `now` (or after it), newest first.
    std::vector<Source> recent(const QDateTime& now, int days) const;
    bool operator==(const Report&) const = default;
};

// A file's or folder's modification time; none when its attributes cannot be read.
std::optional<QDateTime> modified(const QString& path);

// A file that is there but is not read adds its refusal to `unread`, when given.
std::optional<Source> claude(const QString& path, Source::Kind kind, const std::optional<QString>& project,
                             bool dormant, QStringList* unread = nullptr);
// A line reader for the few keys that matter, not a TOML parser; a comment ends a line's value.
std::optional<Source> codex(const QString& path, QStringList* unread = nullptr);

// checkedAt is `now`, the caller's clock.
Report scan(const QString& home, const std::vector<Project>& projects, const QDateTime& now);

} // namespace tavrin::AgentRights
