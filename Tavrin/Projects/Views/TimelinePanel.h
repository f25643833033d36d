#pragma once

// "Latest state": the report's last commits as a thread of dots, work in progress in orange.

#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Records/Report/CommitState.h"

#include <vector>

namespace tavrin {

class TimelinePanel final : public ReportCard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimelinePanel)
public:
    explicit TimelinePanel(std::vector<CommitState> states = {}, QWidget* parent = nullptr);

    // Redraws the entries when the list differs from the one shown.
    void setStates(std::vector<CommitState> states);
    const std::vector<CommitState>& states() const { return m_states; }

private:
    void fill();

    std::vector<CommitState> m_states;
};

} // namespace tavrin
