#pragma once

// The application: one instance per user and bundle identifier, the tray icon whose activation
// drops the tray panel, and the windows opened from code.

#include <QObject>

#include <memory>

class QSystemTrayIcon;

namespace tavrin {

class ChooseFolderPrompt;
class TrayPanel;

class WibbeltApp final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WibbeltApp)
public:
    // Ends the process (status 0) when another instance runs; otherwise builds the store and
    // shows the tray icon. Needs a QApplication.
    WibbeltApp();
    ~WibbeltApp() override;

    TrayPanel& panel() { return *m_panel; }
    QSystemTrayIcon& trayIcon() { return *m_trayIcon; }

    // The one status line of the shell until the store's takes its place.
    void setStatus(const QString& status);
    // Brings the application forward: the main window once it exists; until then the panel.
    void showMainWindow();
    // The first-run invitation, shown in a window of its own until the main window embeds it.
    void showFirstRunPrompt();

private:
    void buildStore();
    void showTrayIcon();
    void togglePanel();

    std::unique_ptr<TrayPanel> m_panel;
    std::unique_ptr<ChooseFolderPrompt> m_firstRunPrompt;
    QSystemTrayIcon* m_trayIcon;
};

} // namespace tavrin
