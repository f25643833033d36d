#pragma once

// The warm release error screen: a peach gradient, a bobbing orange-to-red warning symbol,
// "Oops!", a reassuring sentence and a "Try Again" capsule.

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tavrin::runapp {

class GlyphView;

class FriendlyErrorScreen final : public QWidget {
    Q_OBJECT

public:
    explicit FriendlyErrorScreen(std::function<void()> onRetry, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(FriendlyErrorScreen)

    // True once the symbol has been shown: from then on it bobs 8 px up and back without end.
    bool isBouncing() const { return m_bouncing; }
    double symbolOffset() const;
    QAbstractButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    GlyphView* m_symbol;
    QAbstractButton* m_retry;
    bool m_bouncing = false;
};

} // namespace tavrin::runapp
