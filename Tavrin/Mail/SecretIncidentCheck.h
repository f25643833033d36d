#pragma once

// The local check of a secret-incident mail: the incidents its text names, and for each one
// what the local clone of that repository shows of the commit (for a private key: which files
// hold a key block, whether they are named like test data and which other files name them).
// No AI and no network: only git in the project's folder. Calls block: run them on the I/O pool.

#include "Tavrin/Mail/SecretFinding.h"
#include "Tavrin/Mail/SecretIncident.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace tavrin::SecretIncidentCheck {

// A project folder: its last path component and its path.
struct Folder {
    QString name;
    QString path;
};

// Up to five incidents, one per commit, all with the kind the mail names after "… detected".
QList<SecretIncident> parse(const QString& text);

// The report line of one incident, and whether its keys look like test data.
SecretFinding check(const SecretIncident& incident, const std::vector<Folder>& folders);

// The finding of a mail's text: the lines of its incidents in order; test data only when every
// incident's keys are. Absent lines when the text names no incident.
SecretFinding checkText(const QString& text, const std::vector<Folder>& folders);

} // namespace tavrin::SecretIncidentCheck
