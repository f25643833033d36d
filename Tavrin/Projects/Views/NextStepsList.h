#pragma once

// The steps of the "Next Steps" fold: a filled circle for a step marked next, the title and,
// below it, the description cut to two lines. The rows carry no action.

#include "Tavrin/Records/Report/RoadmapItem.h"

#include <QWidget>

#include <vector>

namespace tavrin {

class NextStepsList final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NextStepsList)
public:
    explicit NextStepsList(const std::vector<RoadmapItem>& steps, QWidget* parent = nullptr);

    // The titles, in the order shown.
    QStringList titles() const { return m_titles; }

private:
    QWidget* row(const RoadmapItem& step);

    QStringList m_titles;
};

} // namespace tavrin
