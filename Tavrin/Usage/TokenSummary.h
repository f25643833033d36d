#pragma once

// Claude Code's token use of today and of the last five hours, per project and per model
// family, as the token pages show it.

#include "Tavrin/Usage/UsageEntry.h"

#include <QTimeZone>

#include <functional>
#include <vector>

namespace tavrin::ClaudeUsage {

struct ProjectTally {
    QString name;
    QString path; // the working folder; empty for messages without one
    Tally tally;
    bool operator==(const ProjectTally&) const = default;
};

struct Summary {
    QDateTime at;
    Tally today;
    Tally lastFiveHours;
    std::vector<ProjectTally> byProject; // today's, largest counted sum first
    std::vector<NamedTally> byModel; // today's per family, largest counted sum first

    // The lists are derived from the same entries and are not compared.
    bool operator==(const Summary& other) const
    {
        return at == other.at && today == other.today && lastFiveHours == other.lastFiveHours;
    }
};

// `projectName` names a working folder (the known project there, else the folder's name).
Summary summarize(const std::vector<Entry>& entries, const QDateTime& now,
                  const std::function<QString(const QString&)>& projectName,
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tavrin::ClaudeUsage
