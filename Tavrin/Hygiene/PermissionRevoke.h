#pragma once

// Takes an app's permissions back where each lives: the portal's permission store for what it
// granted, the user's Flatpak override file for what an override grants. What the machine's
// override or a database this program only reads grants stays, and is reported as not taken
// back. Blocking; any thread.

#include "Tavrin/Hygiene/FreigabenApp.h"

#include <QStringList>

namespace tavrin::PermissionRevoke {

// The services of `services` that were not taken back, in the order given. Apps named by a
// path, the system's own and clients that read as an option are never touched.
QStringList revoke(const Freigaben::App& app, const QStringList& services);

// Whether each of `services` the app holds is granted only where this program cannot take it
// back (the machine's overrides, a database it only reads).
bool onlyElsewhere(const Freigaben::App& app, const QStringList& services);

} // namespace tavrin::PermissionRevoke
