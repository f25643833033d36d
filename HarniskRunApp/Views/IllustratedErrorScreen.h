#pragma once

// The cool release error screen: a pale blue gradient, a cloud with a pulsing bolt, "We hit a
// snag", a sentence and a "Retry" capsule.

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tavrin::runapp {

class StormCanvas;

class IllustratedErrorScreen final : public QWidget {
    Q_OBJECT

public:
    explicit IllustratedErrorScreen(std::function<void()> onRetry, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(IllustratedErrorScreen)

    // 0 until the screen is shown, then swinging to π and back every 2 s without end.
    double phase() const;
    double boltOpacity() const;
    QAbstractButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    StormCanvas* m_canvas;
    QAbstractButton* m_retry;
    bool m_animating = false;
};

} // namespace tavrin::runapp
