/*
 * Pure text and ordering helpers for what goes back to the phone. The text from assignment is
 * meant to be passed into signature, so a changed project name alters the signature as much as a
 * new title or answer does.
 */
#include "Tavrin/Phone/WriteBackTexts.h"

#include "common/Text.h"

#include <algorithm>
#include <limits>

namespace tavrin::WriteBackTexts {

std::optional<QString> assignment(const Find& callout, const std::optional<QString>& projectName,
                                  const std::optional<QString>& areaName)
{
    if (callout.status == Find::Status::Used || callout.status == Find::Status::Archived)
        return QStringLiteral("done");
    if (callout.project)
        return projectName;
    return areaName;
}

QString signature(const std::optional<QString>& assignment, const Find& callout)
{
    // "done", the title "Fix" and no answer give "done|Fix|". An absent part and an empty one look
    // alike.
    return assignment.value_or(QString()) + QLatin1Char('|') + callout.title.value_or(QString()) + QLatin1Char('|')
        + callout.answer.value_or(QString());
}

QString label(const Find& callout)
{
    QString text = callout.title.value_or(callout.rawValue);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Counted in graphemes, so no visible character is cut in half; 49 become 48 and the ellipsis.
    if (text::graphemeCount(text) > 48)
        return text::graphemePrefix(text, 48) + QStringLiteral("…");
    return text;
}

std::vector<std::pair<QString, QString>> projectList(const std::vector<FolderCache>& projects)
{
    const auto stale = [](const FolderCache& project) {
        if (project.data && project.data->git.staleDays)
            return *project.data->git.staleDays;
        // Projects without a known commit age sort last.
        return std::numeric_limits<qint64>::max();
    };
    std::vector<const FolderCache*> order;
    for (const FolderCache& project : projects)
        order.push_back(&project);
    // Stable, so projects of equal age keep the order they came in.
    std::stable_sort(order.begin(), order.end(),
                     [&stale](const FolderCache* a, const FolderCache* b) { return stale(*a) < stale(*b); });
    std::vector<std::pair<QString, QString>> list;
    for (std::size_t i = 0; i < std::min(order.size(), publishedProjects); ++i)
        list.emplace_back(order[i]->displayName, order[i]->path);
    return list;
}

} // namespace tavrin::WriteBackTexts
