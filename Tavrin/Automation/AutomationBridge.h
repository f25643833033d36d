#pragma once

// The application's automation bridge: started once at launch when WIBBELT_BRIDGE is exactly
// "1", it configures the run-time kit, makes the state, navigation, action, screenshot and
// topology providers and, when WIBBELT_BRIDGE_SOCKET names a socket path, serves them there for
// debug clients (tests, the tavrin-bridge command); the kit's "error_added" events go to the
// same clients. It also finds projects by their display name for the routes and actions.

#include "HarniskRunApp/HarniskRunAppConfig.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QProcessEnvironment;
class QWidget;

namespace tavrin {

class DebugServer;
class WibbeltStore;

namespace AutomationBridge {

// What only the application can do: show the tray panel as a click on the tray icon would,
// build a fresh tray panel for the preview window, and say whether its start-up has ended.
struct AppHooks {
    std::function<void()> showPanel;
    std::function<QWidget*()> makePanel;
    std::function<bool()> started;
};

// The debug server's port: WIBBELT_BRIDGE_PORT when it parses, else 9333.
inline constexpr quint16 defaultPort = 9333;
// A decimal 16-bit number with an optional sign ("-" only for zero); absent otherwise.
std::optional<quint16> parsePort(const QString& text);
// The run-time kit's configuration in bridge mode: fixed but for the debug server's port.
runapp::HarniskRunAppConfig kitConfig(const QProcessEnvironment& environment);

// Called once by the application's launch; does nothing unless the bridge is switched on.
void start(WibbeltStore& store, AppHooks hooks);
// The server started by start(), nullptr when none listens.
DebugServer* server();
const AppHooks& hooks();
WibbeltStore& store();

// The first known project with exactly this display name (case-sensitive, no trimming).
std::optional<QUuid> projectId(const QString& name);
std::optional<FolderCache> project(const QString& name);
std::optional<FolderCache> findProject(const WibbeltStore& store, const QString& name);

// The tray panel's preview window, kept until the next preview replaces it.
QWidget* previewWindow();
void setPreviewWindow(QWidget* window);

} // namespace AutomationBridge
} // namespace tavrin
