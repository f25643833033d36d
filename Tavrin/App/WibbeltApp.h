#pragma once

// The application: one instance per user and bundle identifier, the tray icon whose activation
// drops the tray panel, and the windows opened from code.

#include <QCoro/QCoroTask>
#include <QObject>

#include "Tavrin/MenuBar/Views/StoreMood.h"

#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace tavrin {

class QuillonKitService;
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
    // The application's one door to the beta kit, which the features and the delegate are handed.
    QuillonKitService& kitService() { return m_kitService; }
    // Whether the store's start-up has run to its end (storeStarted() has been sent).
    bool isStoreStarted() const { return m_storeStarted; }

    // Shows on the store's status line, which the tray panel follows.
    void setStatus(const QString& status);
    // Brings the application forward: the main window, built when needed.
    void showMainWindow();
    // The open-app shortcut: hides the main window when it is the active one, else shows it.
    void toggleMainWindow();
    // The first run: the main window on Decide Today, which invites the user to pick a folder.
    void showFirstRun();

Q_SIGNALS:
    void storeStarted();

private:
    void buildStore();
    QCoro::Task<> startStore();
    void followMood();
    // Draws the tray icon in the store's mood when the mood differs from the one shown: each
    // new icon is sent to the desktop's tray host.
    void showMood();
    void showTrayIcon();
    void togglePanel();

    std::unique_ptr<TrayPanel> m_panel;
    QSystemTrayIcon* m_trayIcon;
    MascotMood m_shownMood = MascotMood::sleeping;
    WibbeltStore* m_store = nullptr;
    QuillonKitService& m_kitService;
    bool m_storeStarted = false;
};

} // namespace tavrin
