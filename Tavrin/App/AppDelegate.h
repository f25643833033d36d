#pragma once

// What runs once the application has started, in a fixed order, and the short shutdown.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class NotificationCenter;
class WibbeltApp;
struct WibbeltConfig;

class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)
public:
    explicit AppDelegate(WibbeltApp& app, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    NotificationCenter* notifications() const { return m_notifications; }

private:
    void applyOpenAppHotKey(const WibbeltConfig& config);
    void startTestDrive();
    // The automation bridge (WIBBELT_BRIDGE): the application's side of its providers.
    void startAutomationBridge();
    void startBetaKit();
    void stopBetaKit();
    // The settings file cannot be read: the window says so and where its copy is, and nothing
    // is written over it until the user chooses to start afresh (or quits).
    void askAboutUnreadableSettings(const QString& problem);
    // Runs `step` once the store's start-up has ended (at once when it has).
    void whenStoreStarted(std::function<void()> step);

    WibbeltApp& m_app;
    NotificationCenter* m_notifications = nullptr;
    // What the features took at launch and hold while the program runs (a global shortcut).
    std::vector<std::shared_ptr<void>> m_launched;
};

} // namespace tavrin
