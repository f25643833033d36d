#pragma once

// The portfolio's most frequent capability tags as a squarified treemap: a tile's area by the
// number of capabilities with the tag, its colour from cool to hot by the number of projects.
// A click on a tile reports its tag (tagSelected); hovering shows the counts. Painted, no
// widget per tile; the layout is redone from the stats at each size.

#include "Tavrin/Knowledge/TagStat.h"
#include "Tavrin/Knowledge/TreemapTile.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class CapabilityHeatmap final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapabilityHeatmap)
public:
    explicit CapabilityHeatmap(std::vector<TagStat> stats = {}, QWidget* parent = nullptr);

    void setStats(std::vector<TagStat> stats);
    const std::vector<TagStat>& stats() const { return m_stats; }
    // The tiles at the current size.
    std::vector<TreemapTile> tiles() const;
    // The tag of the tile under a point, if any.
    std::optional<QString> tagAt(const QPointF& point) const;
    static QColor heatColor(double heat);

    QSize sizeHint() const override;

Q_SIGNALS:
    void tagSelected(const QString& tag);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintTile(QPainter& painter, const TagStat& stat, const QRectF& rect, double heat) const;

    std::vector<TagStat> m_stats;
};

} // namespace tavrin
