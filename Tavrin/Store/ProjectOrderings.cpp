/*
 * Orders cached rows by display name, and ranked projects and gems by falling number. The name
 * order comes from one collator per thread, which insertOrReplace() needs only when a row is new.
 * The cache and the ranked list are changed in place, while gemsToAnnounce() sorts and returns its
 * own copy.
 */
#include "Tavrin/Store/ProjectOrderings.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace tavrin::orderings {

namespace {

const QCollator& displayNameCollator()
{
    // Built once per thread: a collator is not safe to share between threads.
    thread_local const QCollator collator = [] {
        // The C locale would compare code points; names then sort as in English.
        const QLocale user;
        // The locale is read at a thread's first comparison; a later change of the default locale
        // does not reach that thread's collator.
        QCollator made{user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user};
        made.setCaseSensitivity(Qt::CaseSensitive);
        made.setNumericMode(false);
        made.setIgnorePunctuation(false);
        return made;
    }();
    return collator;
}

} // namespace

bool displayNameBefore(const QString& a, const QString& b)
{
    return displayNameCollator().compare(a, b) < 0;
}

void sortFolderCache(std::vector<FolderCache>& cache)
{
    std::stable_sort(cache.begin(), cache.end(), [](const FolderCache& a, const FolderCache& b) {
        return displayNameBefore(a.displayName, b.displayName);
    });
}

void insertOrReplace(std::vector<FolderCache>& cache, FolderCache row)
{
    const auto known = std::find_if(cache.begin(), cache.end(),
                                    [&](const FolderCache& cached) { return cached.id == row.id; });
    // Every row keeps its index here, which ProjectCache::placesAfter() relies on to reuse its
    // stored places.
    if (known != cache.end()) {
        *known = std::move(row);
        return;
    }
    cache.push_back(std::move(row));
    sortFolderCache(cache);
}

void sortByPriority(std::vector<PriorityProject>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const PriorityProject& a, const PriorityProject& b) { return a.priority > b.priority; });
}

std::vector<GemEntry> gemsToAnnounce(std::vector<GemEntry> gems, qint64 allowance)
{
    if (gems.empty() || allowance < 1)
        return {};
    std::stable_sort(gems.begin(), gems.end(), [](const GemEntry& a, const GemEntry& b) { return a.score > b.score; });
    // Scores 7, 9, 7 with an allowance of 2 leave 9 and the first 7.
    if (qint64(gems.size()) > allowance)
        gems.resize(size_t(allowance));
    return gems;
}

} // namespace tavrin::orderings
