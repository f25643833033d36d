#pragma once

// What runs once the application has started, in a fixed order, and the short shutdown.

#include <QObject>

#include <functional>

#include <memory>

namespace tavrin {

class GlobalHotKey;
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
    void registerCaptureHotKey();
    void applyOpenAppHotKey(const WibbeltConfig& config);
    void startTestDrive();
    // The automation bridge (WIBBELT_BRIDGE): the application's side of its providers.
    void startAutomationBridge();
    // The settings file cannot be read: the window says so and where its copy is, and nothing
    // is written over it until the user chooses to start afresh (or quits).
    void askAboutUnreadableSettings(const QString& problem);
    // Runs `step` once the store's start-up has ended (at once when it has).
    void whenStoreStarted(std::function<void()> step);

    WibbeltApp& m_app;
    NotificationCenter* m_notifications = nullptr;
    std::shared_ptr<GlobalHotKey> m_captureHotKey;
};

} // namespace tavrin
