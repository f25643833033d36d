#pragma once

// One labelled reading: the gauge's name and the reading's word on one line, and a thin bar
// below when the reading has a share. A gray reading is quiet; any other is semibold in its tint.

#include "Tavrin/DesignKit/GaugeReading.h"

#include <QWidget>

namespace tavrin {

class GaugeRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GaugeRow)
public:
    GaugeRow(const QString& label, const GaugeReading& reading, QWidget* parent = nullptr);

    const GaugeReading& reading() const { return m_reading; }
    bool hasBar() const;

private:
    GaugeReading m_reading;
};

} // namespace tavrin
