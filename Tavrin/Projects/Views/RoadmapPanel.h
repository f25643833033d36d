#pragma once

// The numbered next steps of the report; every item marked next gets the blue badge.

#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Records/Report/RoadmapItem.h"

#include <vector>

namespace tavrin {

class RoadmapPanel final : public ReportCard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoadmapPanel)
public:
    explicit RoadmapPanel(std::vector<RoadmapItem> items = {}, QWidget* parent = nullptr);

    // Redraws the rows when the list differs from the one shown.
    void setItems(std::vector<RoadmapItem> items);
    const std::vector<RoadmapItem>& items() const { return m_items; }

private:
    void fill();

    std::vector<RoadmapItem> m_items;
};

} // namespace tavrin
