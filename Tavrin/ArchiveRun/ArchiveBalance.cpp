/*
 * Turns the name lists of an archive run into text, and describes a run's projects before it
 * starts. summary() and resultLines() read the same lists in a different order; both skip an empty
 * list, except that the moved projects are counted even at zero. The ArchiveScope functions work
 * only from the items passed in; scopeLine() and rows() both read the GitHub repository through
 * RepoOwnership::repoSlug.
 */
#include "Tavrin/ArchiveRun/ArchiveBalance.h"

#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QSet>

#include <algorithm>

namespace tavrin {

namespace {

// The text brings its own leading space: two names and " moved locally" give "2 moved locally".
QString counted(const QStringList& list, const QString& text)
{
    return QString::number(list.size()) + text;
}

} // namespace

QString ArchiveBalance::summary() const
{
    QStringList parts{counted(moved, QStringLiteral(" moved locally"))};
    if (!remoteArchived.isEmpty())
        parts << counted(remoteArchived, QStringLiteral(" archived on GitHub"));
    if (!remoteFailed.isEmpty())
        parts << counted(remoteFailed, QStringLiteral(" failed on GitHub: ")) + remoteFailed.join(QStringLiteral(", "));
    if (!keptOnGitHub.isEmpty())
        parts << counted(keptOnGitHub, QStringLiteral(" stay open on GitHub"));
    if (!failed.isEmpty())
        parts << counted(failed, QStringLiteral(" not moved: ")) + failed.join(QStringLiteral(", "));
    if (!skippedWatchFolders.isEmpty())
        parts << counted(skippedWatchFolders, QStringLiteral(" watch folders skipped"));
    return parts.join(QStringLiteral(" · "));
}

std::vector<ArchiveBalance::Line> ArchiveBalance::resultLines() const
{
    // Reported as a success even at 0; folders that did not move get their own line further down,
    // marked false.
    std::vector<Line> lines{{counted(moved, QStringLiteral(" moved locally to _Archive/")), true}};
    if (!remoteArchived.isEmpty())
        lines.push_back({counted(remoteArchived, QStringLiteral(" archived on GitHub")), true});
    // A repository left open is no failure, so ok stays true. The semicolon keeps entries apart
    // even where a hold reason has commas of its own.
    if (!keptOnGitHub.isEmpty())
        lines.push_back(
            {counted(keptOnGitHub, QStringLiteral(" stay open on GitHub: ")) + keptOnGitHub.join(QStringLiteral("; ")),
             true});
    if (!remoteFailed.isEmpty())
        lines.push_back({counted(remoteFailed, QStringLiteral(" NOT archived on GitHub (the folder was moved): "))
                             + remoteFailed.join(QStringLiteral(", ")),
                         false});
    if (!failed.isEmpty())
        lines.push_back({counted(failed, QStringLiteral(" not moved: ")) + failed.join(QStringLiteral(", ")), false});
    if (!skippedWatchFolders.isEmpty())
        lines.push_back({counted(skippedWatchFolders, QStringLiteral(" watch folders skipped: "))
                             + skippedWatchFolders.join(QStringLiteral(", ")),
                         false});
    return lines;
}

namespace ArchiveScope {

QString originLabel(const SteeringItem& item)
{
    // The fork flag wins over the origin: a fork in the user's own account reads "Fork", not "Own
    // repo".
    if (item.isFork)
        return QStringLiteral("Fork");
    switch (item.origin) {
    case RepoOrigin::OwnPersonal:
        return QStringLiteral("Own repo");
    case RepoOrigin::OwnOrg:
        return QStringLiteral("Own organization");
    case RepoOrigin::Foreign:
        return QStringLiteral("Not yours / forked");
    case RepoOrigin::Unknown:
        return QStringLiteral("On GitHub, whose is not known yet");
    case RepoOrigin::Local:
        break;
    }
    return QStringLiteral("Local, no remote");
}

QString scopeLine(const std::vector<SteeringItem>& items)
{
    qsizetype withRemote = 0, foreign = 0, waiting = 0;
    QSet<QString> owners;
    for (const SteeringItem& item : items) {
        // Counted before the slug check, so a project that is notYours() counts even without a
        // GitHub repository; the parts of the line therefore need not add up to the number of
        // items.
        foreign += item.notYours() ? 1 : 0;
        // A URL from which repoSlug reads no repository counts like a missing one, under "without
        // remote".
        const auto slug = item.githubUrl ? RepoOwnership::repoSlug(*item.githubUrl) : std::nullopt;
        if (!slug)
            continue;
        ++withRemote;
        // The part before the first slash, so "alpha/tool" gives "alpha". The set names an owner
        // of several repositories once.
        owners.insert(slug->section(u'/', 0, 0));
        if (!item.notYours() && item.openWork && item.openWork->somethingWaits())
            ++waiting;
    }
    // A QSet has no fixed order; sorting gives the same line for the same projects each time.
    QStringList sortedOwners(owners.begin(), owners.end());
    std::sort(sortedOwners.begin(), sortedOwners.end());
    QStringList parts{QString::number(withRemote) + QStringLiteral(" of them on GitHub")};
    if (!sortedOwners.isEmpty())
        parts << QStringLiteral("Owner: ") + sortedOwners.join(QStringLiteral(", "));
    if (withRemote < qsizetype(items.size()))
        parts << QString::number(qsizetype(items.size()) - withRemote) + QStringLiteral(" without remote");
    if (foreign > 0)
        parts << QString::number(foreign)
                + QStringLiteral(" someone else’s or a fork — here only by your own decision");
    if (waiting > 0)
        parts << QString::number(waiting) + QStringLiteral(" with something open on GitHub — only the folder moves");
    return parts.join(QStringLiteral(" · "));
}

std::vector<Row> rows(const std::vector<SteeringItem>& items)
{
    std::vector<Row> rows;
    for (const SteeringItem& item : items) {
        const auto slug = item.githubUrl ? RepoOwnership::repoSlug(*item.githubUrl) : std::nullopt;
        // The key is built from the id, so two projects with the same name stay distinct in the
        // list.
        rows.push_back({QStringLiteral("row:") + item.id.toString(QUuid::WithoutBraces), item.name, originLabel(item),
                        slug.value_or(QStringLiteral("no remote"))});
    }
    return rows;
}

} // namespace ArchiveScope

} // namespace tavrin
