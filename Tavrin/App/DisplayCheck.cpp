/*
 * Tells from three environment variables, and if need be a trial connection, why no window could
 * be shown. The overload without arguments reads the environment, lets the other one judge the
 * values, and asks the X server only when DISPLAY alone is set.
 */
#include "Tavrin/App/DisplayCheck.h"

#include <xcb/xcb.h>

namespace tavrin::DisplayCheck {

std::optional<QString> missingDisplay(const QString& platform, const QString& display, const QString& wayland)
{
    if (!platform.isEmpty())
        return std::nullopt;
    if (display.isEmpty() && wayland.isEmpty())
        return QStringLiteral("Tavrin needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set.");
    return std::nullopt;
}

std::optional<QString> missingDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString display = qEnvironmentVariable("DISPLAY");
    if (auto missing = missingDisplay(platform, display, qEnvironmentVariable("WAYLAND_DISPLAY")))
        return missing;
    // Qt ends the process without a word of its own when X does not answer: ask first.
    if (platform.isEmpty() && !display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // xcb_connect hands back a connection object even when it fails, so the error is read from
        // it and it is disconnected either way.
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool reachable = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        if (!reachable)
            return QStringLiteral("Tavrin cannot reach the X display %1.").arg(display);
    }
    return std::nullopt;
}

} // namespace tavrin::DisplayCheck
