#pragma once

// The panel that drops from the tray icon: a frameless window with the status line and the
// ways into the application. Its feature content arrives with the menu-bar panel. On a desktop
// without a tray it stands as an ordinary window instead, the one way back into the application.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tavrin {

class TrayPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayPanel)
public:
    explicit TrayPanel(QWidget* parent = nullptr);

    void setStatus(const QString& status);
    QString status() const;
    // Shows the panel anchored at the tray icon's geometry (empty when the tray does not say).
    void showAt(const QRect& icon);
    // Opens the panel as an ordinary window that stays until the user closes it.
    void showAsWindow();
    bool isStandingWindow() const { return m_standingWindow; }
    // Hides a drop-down panel; a standing window stays.
    void dismiss();
    // Whether the panel went away a moment ago (the click on the icon that took its focus).
    bool hiddenJustNow() const;

Q_SIGNALS:
    void openMainWindowRequested();
    void quitRequested();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void applyFonts();

    QLabel* m_title;
    QLabel* m_status;
    QPushButton* m_openMainWindow;
    QPushButton* m_quit;
    QElapsedTimer m_sinceHidden;
    bool m_standingWindow = false;
};

} // namespace tavrin
