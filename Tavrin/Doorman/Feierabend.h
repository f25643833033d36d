#pragma once

// The end-of-day check: which projects touched today still hold work that exists only on this
// machine (files not committed, commits not pushed, stashes, servers or containers running).
// Stateless; the store hands it the candidates and running counts and keeps the report.

#include "Tavrin/Records/EveningReport.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::Feierabend {

// A known project that may enter the report.
struct Candidate {
    QUuid id;
    QString name;
    QString path;
    std::optional<QDateTime> lastCommit;
    std::optional<QDateTime> lastClaude; // the last agent session in the project
    bool operator==(const Candidate&) const = default;
};

using Check = std::function<Entry(const Candidate&, qint64 servers)>;

inline constexpr int parallelChecks = 8;

// The candidates whose path is in `runningIn`, or whose last commit or agent session is not
// earlier than the start of today in `zone` (a later date counts too); in input order.
std::vector<Candidate> touchedToday(const std::vector<Candidate>& candidates, const QSet<QString>& runningIn,
                                    const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());

// Paths listed by `git status --porcelain`, the record file at the project root left out.
qint64 uncommittedCount(const QString& porcelain);

// Runs git status and the local traces of the project at the same time. Never throws: what git
// does not tell stays unknown. Blocking.
Entry check(const Candidate& candidate, qint64 servers);

// Checks every candidate, at most eight at once, each with its running count (0 when `servers`
// has none for its path). After a stop request the checks under way are collected and no more
// are started. Blocking; never throws.
Report report(const std::vector<Candidate>& candidates, const QHash<QString, qint64>& servers, const QDateTime& now,
              std::stop_token stop = {}, const Check& checkOne = check);

} // namespace tavrin::Feierabend
