#include "HarniskRunApp/Views/ErrorOverlay.h"

#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/Views/ReleaseErrorScreen.h"

#include <QVBoxLayout>

namespace tavrin::runapp {

ErrorOverlay::ErrorOverlay(ErrorObserver& observer, QWidget* parent) : QWidget(parent), m_observer(&observer)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide(); // until there is something to cover the parent with: the content takes the input
    connect(&observer, &ErrorObserver::hasErrorsChanged, this, &ErrorOverlay::follow);
    follow();
}

void ErrorOverlay::follow()
{
    const bool covered = m_observer && m_observer->hasErrors() && !m_dismissed;
    if (covered == (m_screen != nullptr))
        return;
    if (!covered) {
        m_screen->hide();
        m_screen->deleteLater();
        m_screen = nullptr;
        hide();
        return;
    }
    m_screen = new ReleaseErrorScreen([this] { retry(); }, this);
    layout()->addWidget(m_screen);
    raise();
    show();
    // While the screen shows, further errors are neither recorded nor logged.
    m_observer->pause();
}

void ErrorOverlay::retry()
{
    if (m_observer) {
        m_observer->clearErrors();
        m_observer->resume();
    }
    m_dismissed = false;
    follow();
}

} // namespace tavrin::runapp
