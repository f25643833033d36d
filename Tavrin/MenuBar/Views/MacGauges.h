#pragma once

// The column of the machine's gauges: processor, memory, storage, the Claude limit and, when
// there is a reading, the Codex limit. While shown it re-reads its inputs every 30 seconds; it
// also re-reads whenever refresh() is called (its owner calls it when the store changes). Clickable gauges report
// the route of the page they open.

#include "Tavrin/MainWindow/Views/GaugeReadings.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace tavrin {

class MacGauges final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MacGauges)
public:
    // What the gauges read: the store's samples and the system's memory share. A missing input
    // reads "—" (disk and limit readings come from subsystems that may not be running).
    struct Inputs {
        std::optional<double> cpuShare;
        GaugeLevel memoryPressure = GaugeLevel::ok;
        std::optional<double> memoryShare;
        // The worst volume of the disk report, with its name.
        std::optional<VolumeReading> worstVolume;
        QString worstVolumeName;
        std::optional<LimitReading> claudeWorst;
        std::optional<LimitReading> codexWorst;
    };

    struct Gauge {
        QString label;
        GaugeReading reading;
        // The route of the page the gauge opens; none for storage without a worst volume.
        std::optional<QString> route;
    };

    // The gauges in display order: four, or five with a Codex reading.
    static std::vector<Gauge> gauges(const Inputs& inputs);

    // `clickable`: each gauge is a button that emits opened() with its route.
    MacGauges(std::function<Inputs()> source, bool clickable, QWidget* parent = nullptr);

    void refresh();
    // The redraw period (30 s); tests shorten it.
    void setInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void opened(std::optional<QString> route);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<Inputs()> m_source;
    bool m_clickable;
    QVBoxLayout* m_column;
    QTimer* m_timer;
};

} // namespace tavrin
