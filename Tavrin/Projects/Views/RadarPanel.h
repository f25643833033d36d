#pragma once

// A radar card: a header, the radar chart beside a box naming the biggest gap (the weakest
// dimension of all, with its sentence and an optional note) and one bar per axis, the weakest
// one orange.

#include "Tavrin/Projects/RadarLook.h"
#include "Tavrin/Records/Report/DimensionScore.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

class QBoxLayout;

#include <optional>
#include <vector>

namespace tavrin {

class RadarPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RadarPanel)
public:
    RadarPanel(const std::vector<DimensionScore>& dimensions, const QColor& accent, const RadarLook& look,
               QWidget* parent = nullptr);

    // Below this width the bars stand under the chart rather than beside it.
    static constexpr int sideBySideWidth = 520;
    static constexpr int stackedMinimumWidth = 220;

    // The gap box's title; empty without a weakest dimension.
    QString gapTitle() const { return m_gapTitle; }
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* gapBox(const DimensionScore& weakest, const std::optional<QString>& note);

    QString m_gapTitle;
    QBoxLayout* m_row = nullptr;
    QWidget* m_chart = nullptr;
};

} // namespace tavrin
