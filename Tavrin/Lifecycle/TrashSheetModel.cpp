/*
 * Sorts the checks into three groups, works out which projects a run would take, and validates the
 * typed count. The groups don't overlap and together cover each check: no blocker, a blocker a
 * tick may override, and a blocker that stands.
 */
#include "Tavrin/Lifecycle/TrashSheetModel.h"

#include "Tavrin/Lifecycle/ProjectLifecycle.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrin::TrashSheetModel {
namespace {

template <typename Keep>
std::vector<TrashCheck> filtered(const std::vector<TrashCheck>& checks, Keep keep)
{
    // Copies in the order of the input, so each group keeps the order of the checks.
    std::vector<TrashCheck> kept;
    std::copy_if(checks.begin(), checks.end(), std::back_inserter(kept), keep);
    return kept;
}

} // namespace

std::vector<TrashCheck> ready(const std::vector<TrashCheck>& checks)
{
    return filtered(checks, [](const TrashCheck& check) { return !check.blocker; });
}

std::vector<TrashCheck> tickable(const std::vector<TrashCheck>& checks)
{
    return filtered(checks, [](const TrashCheck& check) { return check.blocker && check.canTick; });
}

std::vector<TrashCheck> staying(const std::vector<TrashCheck>& checks)
{
    return filtered(checks, [](const TrashCheck& check) { return check.blocker && !check.canTick; });
}

std::vector<TrashItem> chosen(const std::vector<TrashCheck>& checks, const QSet<QUuid>& ticked)
{
    std::vector<TrashItem> items;
    for (const TrashCheck& check : ready(checks))
        items.push_back(check.item);
    // Ticks are matched against the tickable group only, so a leftover tick on a project that now
    // has to stay is ignored.
    for (const TrashCheck& check : tickable(checks))
        if (ticked.contains(check.item.id))
            items.push_back(check.item);
    return items;
}

qsizetype onGitHub(const std::vector<TrashItem>& chosen)
{
    return std::count_if(chosen.begin(), chosen.end(), [](const TrashItem& item) {
        // Counts projects, not repositories: two that share a slug count twice.
        return item.githubUrl && RepoOwnership::repoSlug(*item.githubUrl);
    });
}

bool confirmed(const QString& typed, qsizetype chosenCount)
{
    // Without this, typing "0" would confirm an empty run.
    if (chosenCount == 0)
        return false;
    static const QRegularExpression around(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    // The comparison is by text, not by value: for 3 projects " 3 " passes, while "03" and "3." do
    // not.
    return QString(typed).remove(around) == QString::number(chosenCount);
}

QString detail(const TrashItem& item)
{
    // A URL that yields no slug is shown the same way as a missing one.
    const auto slug = item.githubUrl ? RepoOwnership::repoSlug(*item.githubUrl) : std::nullopt;
    return slug.value_or(QStringLiteral("no remote"));
}

QString tickAllLabel(const std::vector<TrashCheck>& tickable, const QSet<QUuid>& ticked)
{
    const bool all = std::all_of(tickable.begin(), tickable.end(),
                                 [&ticked](const TrashCheck& check) { return ticked.contains(check.item.id); });
    return (all ? QStringLiteral("Untick All ") : QStringLiteral("Tick All ")) + QString::number(tickable.size());
}

} // namespace tavrin::TrashSheetModel
