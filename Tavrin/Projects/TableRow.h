#pragma once

// One row of the project table: a local project, or a repository that exists only on GitHub.
// Rows are known by their text identity, which the table keeps across updates (selection,
// scroll, moves) and the row actions carry to find their row again after the rows moved.

#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/Store/PriorityProject.h"

#include <QString>

#include <variant>

namespace tavrin {

class TableRow final {
public:
    static TableRow local(PriorityProject project);
    static TableRow remote(GitHubRepo repo);

    bool isLocal() const { return std::holds_alternative<PriorityProject>(m_payload); }
    bool isRemote() const { return !isLocal(); }
    // Null for a row of the other kind.
    const PriorityProject* project() const { return std::get_if<PriorityProject>(&m_payload); }
    const GitHubRepo* repo() const { return std::get_if<GitHubRepo>(&m_payload); }

    // The project's id as upper-case hyphenated UUID text, or "gh-" and the slug: unique across
    // both kinds, since a UUID text never begins with "gh-".
    QString id() const;
    // What a control acting on the row carries: the project's UUID text, or the bare slug.
    QString controlId() const;
    // The name shown in the "Project" column.
    QString name() const;

    bool operator==(const TableRow&) const = default;

private:
    explicit TableRow(std::variant<PriorityProject, GitHubRepo> payload) : m_payload(std::move(payload)) {}

    std::variant<PriorityProject, GitHubRepo> m_payload;
};

} // namespace tavrin
