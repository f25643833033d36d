#pragma once

// The full-window screen shown in place of a view whose kit caught errors: the friendly, minimal
// or illustrated screen, as the kit's configuration says (the friendly one without a kit). The
// choice is made again each time the screen is shown. No screen shows anything of the errors.

#include "HarniskRunApp/ReleaseScreenVariant.h"

#include <QWidget>

#include <functional>

namespace tavrin::runapp {

class ReleaseErrorScreen final : public QWidget {
    Q_OBJECT

public:
    explicit ReleaseErrorScreen(std::function<void()> onRetry, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ReleaseErrorScreen)

    // The variant of the configured kit; friendly without one.
    static ReleaseScreenVariant configuredVariant();

    ReleaseScreenVariant variant() const { return m_variant; }
    QWidget* screen() const { return m_screen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();

    const std::function<void()> m_onRetry;
    ReleaseScreenVariant m_variant = ReleaseScreenVariant::friendly;
    QWidget* m_screen = nullptr;
};

} // namespace tavrin::runapp
