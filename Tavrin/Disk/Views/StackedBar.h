#pragma once
// How one volume is filled, as a bar: a segment per storage overview row, a grey one for the
// used space no row explains, and the faint rest for the free space; a legend below names each
// with its size. Shown while no disk map exists.
#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/Disk/StorageArea.h"
#include <QWidget>
#include <vector>

namespace tavrin {

class FlowLayout;

class StackedBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StackedBar)

public:
    struct Segment {
        QString id;
        std::optional<StorageArea::Hue> hue; // none: the used space no row explains
        // Of the whole bar; may run past 1, the bar cuts it off.
        double share = 0;
        QString legend;
        bool operator==(const Segment&) const = default;
    };
    // The segments in order (rows with bytes, then the unexplained rest) and the legend of the
    // free space last, which has no segment of its own.
    static std::vector<Segment> segmentsOf(const DiskWatch::Volume& volume, const std::vector<StorageArea>& areas);

    explicit StackedBar(QWidget* parent = nullptr);
    void setVolume(const DiskWatch::Volume& volume, const std::vector<StorageArea>& areas);
    QStringList legend() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Segment> m_segments;
    QWidget* m_bar;
    QWidget* m_legend;
    FlowLayout* m_legendLayout;
};

} // namespace tavrin
