#pragma once

// The plain release error screen: the window's own background, a crossed circle, "Something
// went wrong", "Please try again" and a blue "Retry" button across the width less 40 px a side.

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace tavrin::runapp {

class MinimalErrorScreen final : public QWidget {
    Q_OBJECT

public:
    explicit MinimalErrorScreen(std::function<void()> onRetry, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(MinimalErrorScreen)

    QAbstractButton* retryButton() const { return m_retry; }

private:
    QAbstractButton* m_retry;
};

} // namespace tavrin::runapp
