#pragma once

// The desktop's permission store (the portal's PermissionStore on the session bus): what the
// sandboxed apps were allowed through the portals — camera, microphone, screenshots, location,
// running in the background, notifications. It stands for the privacy database on this
// platform, and revoking goes through the same store. Blocking; any thread.

#include "Tavrin/Hygiene/FreigabenApp.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::PermissionStore {

// The apps' granted entries; none when the store does not answer.
std::optional<std::vector<Freigaben::Grant>> read();

// Takes the services of one app back; returns those that were not, in the order given: a
// service the store did not grant the app is not taken back. Apps
// named by a path, the system's own and clients that read as an option are never handed on.
QStringList revoke(const Freigaben::App& app, const QStringList& services);

} // namespace tavrin::PermissionStore
