#pragma once

// The illustrated screen's picture: a 200 by 160 canvas with a grey cloud and a yellow bolt
// whose opacity follows the phase (0.6 at 0 and π, 1.0 at π/2).

#include <QWidget>

namespace tavrin::runapp {

class StormCanvas final : public QWidget {
    Q_OBJECT

public:
    explicit StormCanvas(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(StormCanvas)

    double phase() const { return m_phase; }
    void setPhase(double phase);
    double boltOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_phase = 0;
};

} // namespace tavrin::runapp
