#pragma once

// Taking allow rules out of a project's personal Claude Code settings, only after a byte-exact
// copy of the file and a record of what went are kept in the backup folder, and putting exactly
// those rules back. Shared settings and the Codex configuration are never changed. Both are edits
// of the allow list's text alone: every other byte of the file (duplicate keys, numbers beyond a
// double, key order, line ends) stays as it was, and a file that is not strict JSON is refused.
// Everything blocks on the calling thread.

#include "Tavrin/Hygiene/RemovedRules.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace tavrin::AgentRights {

class RemoveError final : public std::runtime_error {
public:
    enum class Reason { notLocal, unreadable, unchanged };
    // `detail` says what is wrong, in the user's words; without it the reason's name is the message.
    explicit RemoveError(Reason reason, const QString& detail = {});
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// A failure of the file system while removing or undoing, with what could not be done.
class RemovalFileError final : public std::runtime_error {
public:
    explicit RemovalFileError(const QString& what);
};

struct Removal {
    QString path; // the settings file as handed to the removal
    QString project; // the folder holding its .claude folder
    QStringList rules; // in allow-list order, a repeated entry repeated
    double at = 0; // seconds since 1970
    QString backup; // the backup copy's file name in the backup folder
    bool undone = false;

    static std::optional<Removal> fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    bool operator==(const Removal&) const = default;
};

// "agent-rules-backup" in the support folder, named by the bundle identifier rule; not created.
QString backupDir();

// Removes every allow entry in `rules` from the personal settings file at `path` and says how
// many went. The backup copy and its record are readable by the user alone; both are stamped `now`.
RemovedRules remove(const std::set<QString>& rules, const QString& path, const QString& backupFolder,
                    const QDateTime& now);
// The records not yet undone, newest first; unreadable records are left out.
std::vector<Removal> removals(const QString& backupFolder);
// Puts the removed rules back at the end of the allow list (or the whole earlier file when
// nothing is in its place), marks the record undone and returns how many rules came back.
// Anything in the file's place that is not a readable settings file is refused, never replaced.
int undo(const Removal& removal, const QString& backupFolder);

} // namespace tavrin::AgentRights
