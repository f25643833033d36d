/*
 * Hosts one of three error screens in a layout without margins and replaces it when the configured
 * variant has changed by the next show event. choose runs once in the constructor, so a screen
 * exists before the first show.
 */
#include "HarniskRunApp/Views/ReleaseErrorScreen.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/Views/FriendlyErrorScreen.h"
#include "HarniskRunApp/Views/IllustratedErrorScreen.h"
#include "HarniskRunApp/Views/MinimalErrorScreen.h"

#include <QVBoxLayout>

namespace tavrin::runapp {

ReleaseErrorScreen::ReleaseErrorScreen(std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_onRetry(std::move(onRetry))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    choose();
}

ReleaseScreenVariant ReleaseErrorScreen::configuredVariant()
{
    const HarniskRunApp* kit = HarniskRunApp::shared();
    return kit ? kit->config().releaseScreenVariant : ReleaseScreenVariant::friendly;
}

void ReleaseErrorScreen::showEvent(QShowEvent* event)
{
    // An unchanged variant keeps the present screen, and with it a swing already running.
    if (configuredVariant() != m_variant)
        choose();
    QWidget::showEvent(event);
}

void ReleaseErrorScreen::choose()
{
    if (m_screen) {
        // deleteLater waits for the event loop, so the old screen is hidden first, or it would
        // stay visible beside the new one.
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_variant = configuredVariant();
    switch (m_variant) {
    case ReleaseScreenVariant::friendly:
        // Each screen gets a copy of the callback; the member keeps its own for the next choice.
        m_screen = new FriendlyErrorScreen(m_onRetry, this);
        break;
    case ReleaseScreenVariant::minimal:
        m_screen = new MinimalErrorScreen(m_onRetry, this);
        break;
    case ReleaseScreenVariant::illustrated:
        m_screen = new IllustratedErrorScreen(m_onRetry, this);
        break;
    }
    layout()->addWidget(m_screen);
}

} // namespace tavrin::runapp
