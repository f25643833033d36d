#pragma once

// The portfolio's name order (locale-aware, ignoring case) for sorting many projects: each
// name's collation key is made once, where a plain collator compares the names anew at every
// step of the sort.

#include "portfolio-library/ProjectRecord.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace tavrin {

class NameKeys final {
public:
    explicit NameKeys(const std::vector<ProjectRecord>& projects);

    // As QCollator::compare of the names of projects `a` and `b`.
    int compare(std::size_t a, std::size_t b) const { return m_keys[a].compare(m_keys[b]); }

private:
    std::vector<QCollatorSortKey> m_keys;
};

// Sorts `projects` stably by `less`, which compares two of them by their indices.
template <typename Less>
void sortByIndex(std::vector<ProjectRecord>& projects, Less less)
{
    std::vector<std::size_t> order(projects.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<ProjectRecord> sorted;
    sorted.reserve(projects.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(projects[index]));
    projects = std::move(sorted);
}

} // namespace tavrin
