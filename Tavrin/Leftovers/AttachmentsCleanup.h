#pragma once

// What a clean-up of ticked attachments hands to each engine, and how its outcome reads. Only
// cleanable items count, whatever else is ticked: rules go per settings file (backed up, so they
// can be undone), permissions per app, developer items and build leftovers to the removal queue.

#include "Tavrin/DevSpace/FreeWork.h"
#include "Tavrin/Leftovers/ProjectAttachments.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <set>
#include <utility>
#include <vector>

namespace tavrin::AttachmentsCleanup {

struct Plan {
    // Per settings file, in the order the files first occur.
    std::vector<std::pair<QString, std::set<QString>>> rules;
    // Per app, its services in chosen order.
    std::vector<std::pair<Freigaben::App, QStringList>> grants;
    std::vector<FreeWork> removals;
};

// The package's cleanable items whose ids are ticked, in package order.
std::vector<ProjectAttachments::Item> chosen(const ProjectAttachments::Package& package, const QSet<QString>& selected);
Plan plan(const ProjectAttachments::Package& package, const QSet<QString>& selected, const QDateTime& now);

struct Outcome {
    int rulesRemoved = 0;
    int otherNames = 0; // hard links of the changed settings files, which keep the rules
    int revoked = 0;
    int queued = 0;
    // "rules (unchanged)", "Demo: 1 permission(s)".
    QStringList failures;
};

// "Demo: 1 rule removed (Undo under Agent Permissions) · 3 items in the queue · could not do: …"
QString statusLine(const QString& project, const Outcome& outcome);
// The log line of one clean-up.
QString logLine(const QString& project, const Outcome& outcome);

} // namespace tavrin::AttachmentsCleanup
