/*
 * Filters the steering rows down to copies of those In Progress, then orders them by stamp or by
 * the user's list of paths.
 */
#include "Tavrin/Steering/FocusLists.h"

#include <QHash>

#include <algorithm>

namespace tavrin::FocusLists {

std::vector<SteeringItem> inProgress(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    std::vector<SteeringItem> marked;
    std::copy_if(items.begin(), items.end(), std::back_inserter(marked),
                 [&now](const SteeringItem& item) { return item.inProgress(now); });
    std::stable_sort(marked.begin(), marked.end(), [](const SteeringItem& a, const SteeringItem& b) {
        // Both stamps can be read here because only items that pass inProgress(now) were copied.
        if (*a.inProgressSince != *b.inProgressSince)
            return *a.inProgressSince < *b.inProgressSince;
        return a.name.toLower() < b.name.toLower();
    });
    return marked;
}

std::vector<SteeringItem> focus(const QStringList& paths, const std::vector<SteeringItem>& items, const QDateTime& now)
{
    QHash<QString, const SteeringItem*> byPath;
    for (const SteeringItem& item : items) {
        if (item.inProgress(now) && !byPath.contains(item.path))
            byPath.insert(item.path, &item);
    }
    std::vector<SteeringItem> focused;
    for (const QString& path : paths) {
        // The limit counts items found, not paths read: with one stale path followed by a, b, c
        // and d, the result is a, b and c.
        if (qsizetype(focused.size()) == focusLimit)
            break;
        if (const SteeringItem* item = byPath.value(path))
            focused.push_back(*item);
    }
    return focused;
}

} // namespace tavrin::FocusLists
