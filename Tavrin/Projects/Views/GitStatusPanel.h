#pragma once

// The git card of the report: branch, last commit and author, how long the project has slept,
// the number of commits and whether the working tree is clean, as the last scan recorded them.

#include "Tavrin/Records/GitSummary.h"

#include <QWidget>

#include <optional>

namespace tavrin {

class GitStatusPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GitStatusPanel)
public:
    // Absent git facts show "No Git data".
    explicit GitStatusPanel(const std::optional<GitSummary>& git, QWidget* parent = nullptr);
};

} // namespace tavrin
