#pragma once

// The panel that drops from the tray icon: a frameless window around the menu-bar panel. On a
// desktop without a tray it stands as an ordinary window instead, the one way back into the
// application.

#include <QElapsedTimer>
#include <QWidget>

namespace tavrin {

class MainRegistry;
class MenuBarPanel;
class WibbeltStore;

class TrayPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayPanel)
public:
    explicit TrayPanel(WibbeltStore& store, const MainRegistry* registry = nullptr, QWidget* parent = nullptr);

    MenuBarPanel& content() const { return *m_content; }
    // The status line as the panel shows it.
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
    MenuBarPanel* m_content;
    QElapsedTimer m_sinceHidden;
    bool m_standingWindow = false;
};

} // namespace tavrin
