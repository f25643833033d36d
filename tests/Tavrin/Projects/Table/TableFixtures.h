#pragma once

// Small projects, GitHub-only repositories and look-ups for the project table's tests: a
// project is known by its name, and its id is made from the name so that a case table can
// name its rows.

#include "Tavrin/Projects/TableLookups.h"
#include "Tavrin/Projects/TableRow.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/Store/PriorityProject.h"
#include "tests/Tavrin/Steering/RowFixtures.h"

#include <QStringList>

#include <vector>

namespace tavrin::test {

// The same id for the same name in every test.
inline QUuid idOf(const QString& name)
{
    return QUuid::createUuidV5(QUuid(), name);
}

struct Project {
    PriorityProject p;

    explicit Project(const QString& name)
    {
        p.id = idOf(name);
        p.name = name;
        p.path = QStringLiteral("/work/projects/") + name;
        p.parentFolder = QStringLiteral("projects");
        p.lastCommitMessage = QStringLiteral("Initial commit");
    }
    Project& gem(qint64 v) { return p.gemScore = v, *this; }
    Project& stale(qint64 v) { return p.staleDays = v, *this; }
    Project& fav(qint64 v) { return p.favorite = v, *this; }
    Project& tier(Tier v) { return p.tier = v, *this; }
    Project& retired() { return p.retired = true, *this; }
    Project& folder(const QString& v) { return p.parentFolder = v, *this; }
    Project& note(const QString& v) { return p.aiNote = v, *this; }
    Project& commit(const QString& v) { return p.lastCommitMessage = v, *this; }
    Project& github(const QString& url) { return p.githubUrl = url, *this; }
    Project& sha(const QString& v) { return p.headSha = v, *this; }
    operator PriorityProject() const { return p; }
};

// A steering row for the project of that name.
inline SteeringItem steeringFor(const QString& name, Row row)
{
    row.item.id = idOf(name);
    row.item.name = name;
    row.item.path = QStringLiteral("/work/projects/") + name;
    return row.item;
}

inline GitHubRepo repo(const QString& name, bool archived = false)
{
    GitHubRepo r;
    r.name = name;
    r.slug = QStringLiteral("me/") + name;
    r.url = QStringLiteral("https://github.com/me/") + name;
    r.ownerLogin = QStringLiteral("me");
    r.isArchived = archived;
    return r;
}

inline QStringList rowNames(const std::vector<TableRow>& rows)
{
    QStringList names;
    for (const TableRow& row : rows)
        names << (row.isLocal() ? row.name() : QStringLiteral("gh:") + row.name());
    return names;
}

inline QStringList projectNames(const std::vector<PriorityProject>& projects)
{
    QStringList names;
    for (const PriorityProject& p : projects)
        names << p.name;
    return names;
}

} // namespace tavrin::test
