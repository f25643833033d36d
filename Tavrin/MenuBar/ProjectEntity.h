#pragma once

// One project as the desktop's search and the command line see it: its name, the steering
// verdict in force or proposed, the reason and the vision. Built from a steering row; a plain
// value that may cross threads.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct SteeringItem;

struct ProjectEntity {
    // The values compared between two publications to the search index.
    struct Snapshot {
        QString id;
        QString name;
        QString verdict;
        QString reason;
        QString vision;
        bool decided = false;
        std::optional<qint64> staleDays;
        bool operator==(const Snapshot&) const = default;
    };

    QString id; // the project's folder
    QString name;
    QString verdict; // "Continue", "Park", "Stop", "Merge" or "Merge into …"
    bool decided = false; // a decision is in force; otherwise the verdict is only proposed
    QString reason;
    QString vision;
    std::optional<qint64> staleDays; // days since the last commit

    // The row's decision in force at `now` (a due park counts as none), else its proposal.
    static ProjectEntity fromItem(const SteeringItem& item, const QDateTime& now);

    // "My App: you decided Park. Idle for months." or "…: Tavrin proposes Stop, not decided yet."
    QString statusSentence() const;
    // The verdict, or "Proposed: " and the verdict while nothing is decided.
    QString subtitle() const;
    // Verdict, reason and vision that are not empty, joined by " — ".
    QString contentDescription() const;
    QStringList keywords() const;
    Snapshot snapshot() const;

    // Lower case, letters, marks and digits only: "My-App 2" → "myapp2".
    static QString normalized(const QString& text);
    // The entities whose names match the query, an exact name first, then shorter names, then
    // by name; in list order otherwise. None for a query without letters or digits.
    static std::vector<ProjectEntity> matching(const QString& query, const std::vector<ProjectEntity>& entities);

    bool operator==(const ProjectEntity&) const = default;
};

} // namespace tavrin
