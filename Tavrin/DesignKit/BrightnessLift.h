#pragma once

// A slight brightening of a whole widget with its children: every colour channel rises by
// `amount` of its full range, clamped, and transparent parts stay transparent. A clickable card
// shows it under the pointer instead of a highlight behind it.

#include <QGraphicsEffect>

namespace tavrin {

class BrightnessLift final : public QGraphicsEffect {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrightnessLift)
public:
    explicit BrightnessLift(double amount, QObject* parent = nullptr);

    // The image lifted: each premultiplied channel gains amount × alpha, up to alpha.
    static QImage lifted(QImage image, double amount);

protected:
    void draw(QPainter* painter) override;

private:
    double m_amount;
};

} // namespace tavrin
