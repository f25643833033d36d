#pragma once

// One reading of a gauge: the word shown at the row's right end, how full the measured thing
// is (absent: no bar) and the tint (gray: no concern); a missing input reads "—" in gray without
// a bar.

#include <QColor>
#include <QString>

#include <optional>

namespace tavrin {

struct GaugeReading {
    QString word;
    std::optional<double> share;
    QColor tint;

    // "—" in gray, no bar.
    static GaugeReading absent();
    bool isConcern() const;
    bool operator==(const GaugeReading&) const = default;
};

} // namespace tavrin
