#pragma once

// What the assign picker offers for a search: the matching areas of the PARA book, all of
// them in the book's order, and up to twelve matching projects, the most recently active first.
// Case, spaces and punctuation are ignored on both sides. Pure.

#include "Tavrin/Callouts/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin {

struct AssignChoices {
    static constexpr std::size_t projectCount = 12;

    std::vector<ParaBook::Area> areas;
    std::vector<FolderCache> projects;
    // "Recently Active" for an empty search, "Projects" otherwise.
    QString projectHeading;

    static AssignChoices of(const QString& query, const std::vector<FolderCache>& folders, const ParaBook& book);
};

} // namespace tavrin
