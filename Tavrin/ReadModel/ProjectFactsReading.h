#pragma once

// What the callouts know of one project beside its callouts, as other features read it: its note
// in the notes vault, its open goal and its README excerpt. The callouts feature fills it.

#include "Tavrin/ReadModel/ProjectFacts.h"

#include <QString>

#include <optional>

namespace tavrin {

class ProjectFactsReading {
public:
    // The project's note in the notes vault, relative to the vault; none without the vault's
    // index or a note for the project.
    virtual std::optional<QString> vaultNotePath(const QString& projectPath) const = 0;
    // The project's open goal; none without one or without a way to read goals.
    virtual std::optional<ProjectFacts::OpenGoal> openGoal(const QString& projectPath) const = 0;
    // The project's README excerpt as far as it has been read.
    virtual std::optional<QString> readmeExcerpt(const QString& projectPath) const = 0;

protected:
    ProjectFactsReading() = default;
    ~ProjectFactsReading() = default;
    ProjectFactsReading(const ProjectFactsReading&) = default;
    ProjectFactsReading& operator=(const ProjectFactsReading&) = default;
};

} // namespace tavrin
