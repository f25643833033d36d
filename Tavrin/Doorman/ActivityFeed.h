#pragma once

// What moved lately: per local project its latest activity (a commit, a push to GitHub, an
// agent session) and per GitHub-only repository its last push, within a window of days, newest
// first. Pure.

#include "Tavrin/ReadModel/ActivityLocal.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin::ActivityFeed {

// In this order: it breaks ties between equal dates of one project.
enum class Source { Commit, Push, Claude };
// "Commit", "GitHub push", "Claude session".
QString text(Source source);
// Whole days from `date` to `now`, cut toward zero (a date in the future gives 0 or less).
qint64 wholeDaysAgo(const QDateTime& date, const QDateTime& now);
// "today" (0 or less), "yesterday", else "N days ago".
QString ageText(const QDateTime& date, const QDateTime& now);

using Local = ActivityLocal;

struct Remote {
    QString slug;
    QString name;
    std::optional<QDateTime> pushedAt;
    QString url;
};

struct Entry {
    QString id; // the project's id in upper-case hexadecimal with hyphens, or "gh-" and the slug
    QString name;
    QDateTime date;
    Source source = Source::Commit;
    std::optional<QUuid> localId;
    std::optional<QString> url;
    std::optional<QString> verdict;
    bool operator==(const Entry&) const = default;
};

// Activity at or after now minus `days` days: one entry per project or repository, newest first
// (stable: local projects, then repositories, each in input order).
std::vector<Entry> entries(const std::vector<Local>& local, const std::vector<Remote>& remote, qint64 days,
                           const QDateTime& now);

} // namespace tavrin::ActivityFeed
