#pragma once

// "Architecture": each layer's label above its modules as wrapping chips.

#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Records/Report/ArchLayer.h"

#include <vector>

namespace tavrin {

class ArchPanel final : public ReportCard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchPanel)
public:
    explicit ArchPanel(std::vector<ArchLayer> layers = {}, QWidget* parent = nullptr);

    // Redraws the rows when the list differs from the one shown.
    void setLayers(std::vector<ArchLayer> layers);
    const std::vector<ArchLayer>& layers() const { return m_layers; }

private:
    void fill();

    std::vector<ArchLayer> m_layers;
};

} // namespace tavrin
