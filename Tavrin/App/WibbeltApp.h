#pragma once

// The application: one instance per user and bundle identifier, the tray icon whose activation
// drops the tray panel, and the windows opened from code.

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace tavrin {

class ChooseFolderPrompt;
class TrayPanel;
class WibbeltStore;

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
    WibbeltStore& store() { return *m_store; }
    // Whether the store's start-up has run to its end (storeStarted() has been sent).
    bool isStoreStarted() const { return m_storeStarted; }

    // Shows on the store's status line, which the tray panel follows.
    void setStatus(const QString& status);
    // Brings the application forward: the main window, built when needed.
    void showMainWindow();
    // The open-app shortcut: hides the main window when it is the active one, else shows it.
    void toggleMainWindow();
    // The first-run invitation, shown in a window of its own until the main window embeds it.
    void showFirstRunPrompt();
    ChooseFolderPrompt* firstRunPrompt() const { return m_firstRunPrompt.get(); }
    // Asks the user for a folder; empty when they cancel. A file dialog unless replaced.
    void setFolderPicker(std::function<QString()> picker) { m_pickFolder = std::move(picker); }

Q_SIGNALS:
    void storeStarted();

private:
    void buildStore();
    QCoro::Task<> startStore();
    void followStoreStatus();
    void chooseWatchFolder();
    void showTrayIcon();
    void togglePanel();

    std::unique_ptr<TrayPanel> m_panel;
    std::unique_ptr<ChooseFolderPrompt> m_firstRunPrompt;
    QSystemTrayIcon* m_trayIcon;
    WibbeltStore* m_store = nullptr;
    bool m_storeStarted = false;
    std::function<QString()> m_pickFolder;
};

} // namespace tavrin
