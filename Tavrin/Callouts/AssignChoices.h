#pragma once

// What the assign picker offers for a search: the matching areas of the PARA book, all of
// them in the book's order, and up to twelve matching projects, the most recently active first.
// Case, spaces and punctuation are ignored on both sides. Pure.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct AssignChoices {
    static constexpr std::size_t projectCount = 12;

    // One line of the picker: a heading, or a choice that files the callout under an area or a
    // project. Keys are unique among the lines: "areas" and "projects" for the headings,
    // "area:<UUID>" and "project:<path>" for the choices.
    struct Line {
        QString key;
        QString text;
        bool heading = false;
        std::optional<QUuid> area;
        std::optional<QString> project;

        bool operator==(const Line&) const = default;
    };

    std::vector<ParaBook::Area> areas;
    std::vector<FolderCache> projects;
    // "Recently Active" for an empty search, "Projects" otherwise.
    QString projectHeading;

    static AssignChoices of(const QString& query, const std::vector<FolderCache>& folders, const ParaBook& book);
    // Top to bottom: "Areas" and the areas when any match, then the project heading and the
    // projects.
    std::vector<Line> lines() const;
};

} // namespace tavrin
