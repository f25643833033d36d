#pragma once

// Covers its parent with the release error screen while the kit's observer has errors and the
// overlay is not dismissed. Each time the screen appears the kit stops recording errors; its
// retry clears them and records again, which takes the screen away.

#include <QPointer>
#include <QWidget>

namespace tavrin::runapp {

class ErrorObserver;
class ReleaseErrorScreen;

class ErrorOverlay final : public QWidget {
    Q_OBJECT

public:
    ErrorOverlay(ErrorObserver& observer, QWidget* parent);
    Q_DISABLE_COPY_MOVE(ErrorOverlay)

    // Null while nothing covers the parent.
    ReleaseErrorScreen* screen() const { return m_screen; }
    bool isDismissed() const { return m_dismissed; }

private:
    void follow();
    void retry();

    QPointer<ErrorObserver> m_observer;
    ReleaseErrorScreen* m_screen = nullptr;
    // No control of the kit dismisses the overlay; retry clears the mark.
    bool m_dismissed = false;
};

} // namespace tavrin::runapp
