#pragma once

// What the Agent Permissions page shows of the agents' settings: its status and summary lines,
// its sections of settings files with their flagged rules (the common ones behind a fold), the
// removals that can still be undone, and the question asked before rules are removed. Pure, so
// tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/Hygiene/AgentRuleRemoval.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace tavrin::AgentRightsRows {

inline const QString removeAllLead = QStringLiteral("Remove All ");
inline const QString removeOne = QStringLiteral("Remove…");
inline const QString showFile = QStringLiteral("Show File");
inline const QString undo = QStringLiteral("Undo");

struct Inputs {
    std::optional<AgentRights::Report> report;
    std::vector<AgentRights::Removal> removals; // not undone, newest first
    QSet<QString> open; // the files whose common rules are unfolded
    QString home;
    QDateTime now;
};

QString when(const std::optional<AgentRights::Report>& report, bool scanning, const QDateTime& now);
std::optional<QString> meta(const std::optional<AgentRights::Report>& report);
QString sourceTitle(const AgentRights::Source& source);
QString sourceDetail(const AgentRights::Source& source, const QString& home);

// Rows keyed "src:<path>" (a file), "rule:<path>:<n>" (a rule of it), "fold:<path>" (its common
// rules' fold), "undo:<n>" (the n-th removal) and "unread:<n>" (the n-th file that was not read).
std::vector<ListRow> rows(const Inputs& inputs);

// The sources' sections: for all projects, changed lately, flagged, common.
struct Sections {
    std::vector<AgentRights::Source> global, recent, flagged, common;
};
Sections sections(const AgentRights::Report& report, const QDateTime& now);

// The question before `rules` go from `source`; `all`: the whole file is meant.
struct Question {
    QString message;
    QString detail;
};
Question question(const AgentRights::Source& source, const std::set<QString>& rules, bool all);

} // namespace tavrin::AgentRightsRows
