#pragma once

// The AI's proposal of PARA areas: one call sees the known projects with their vocabulary and
// answers with named areas, each with a reason and its projects. The prompt, the lenient
// parser and the turning of an answer into waiting suggestions. Pure.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::AreaSuggestions {

constexpr qsizetype maxProjects = 400;

struct Proposal {
    QString name;
    std::optional<QString> why;
    QStringList keys; // the answer's project ids ("P1", "P7", …)

    bool operator==(const Proposal&) const = default;
};

// `user`: the name the prompt calls the user by.
QString prompt(const std::vector<FolderCache>& projects, const ParaBook& book, const QString& user);
// The answer's list from its first "[" to its last "]"; objects without a name are skipped.
std::vector<Proposal> parseAreaSuggestions(const QString& answer);
// Suggestions (areas not yet in the book, each with a fresh id) for the proposals that name at
// least one of the first 400 projects and whose name no area carries yet, ignoring case.
std::vector<ParaBook::Area> suggestions(const std::vector<Proposal>& proposals,
                                        const std::vector<FolderCache>& projects, const ParaBook& book);

} // namespace tavrin::AreaSuggestions
