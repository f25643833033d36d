#pragma once

#include <QString>

#include <optional>

namespace tavrin::DisplayCheck {

// Why the application cannot show itself, or absent when it can: neither DISPLAY nor
// WAYLAND_DISPLAY is set, or the X display does not answer. A platform chosen explicitly
// through QT_QPA_PLATFORM (offscreen in tests) is taken as it is.
std::optional<QString> missingDisplay();

// The same decision from given values, without asking the X server.
std::optional<QString> missingDisplay(const QString& platform, const QString& display, const QString& wayland);

} // namespace tavrin::DisplayCheck
