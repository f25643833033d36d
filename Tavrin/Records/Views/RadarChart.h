#pragma once

// The maturity radar: one spoke per dimension, four grid rings, the scores as a filled
// polygon, a dot and a short label per spoke, the weakest dimension in orange. Square, fitted
// into the space it gets; one accessible element that reads the scores out.

#include "Tavrin/Records/Report/DimensionScore.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class RadarChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RadarChart)
public:
    RadarChart(std::vector<DimensionScore> dimensions, QColor accent, std::optional<QString> weakestKey = std::nullopt,
               std::optional<QStringList> order = std::nullopt, QWidget* parent = nullptr);

    // The dimensions in spoke order.
    const std::vector<DimensionScore>& ordered() const { return m_ordered; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {220, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DimensionScore> m_ordered;
    QColor m_accent;
    std::optional<QString> m_weakestKey;
};

} // namespace tavrin
