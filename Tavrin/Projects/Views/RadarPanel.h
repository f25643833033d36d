#pragma once

// A radar card: a header, the radar chart beside a box naming the biggest gap (the weakest
// dimension of all, with its sentence and an optional note) and one bar per axis, the weakest
// one orange.

#include "Tavrin/Projects/RadarLook.h"
#include "Tavrin/Records/Report/DimensionScore.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class RadarPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RadarPanel)
public:
    RadarPanel(const std::vector<DimensionScore>& dimensions, const QColor& accent, const RadarLook& look,
               QWidget* parent = nullptr);

    // The gap box's title; empty without a weakest dimension.
    QString gapTitle() const { return m_gapTitle; }

private:
    QWidget* gapBox(const DimensionScore& weakest, const std::optional<QString>& note);

    QString m_gapTitle;
};

} // namespace tavrin
