#pragma once

// The user's consent that a coding agent may install dependencies and run builds inside a
// project folder, given once per project and kept in the application's defaults by folder
// path. Blocking file access: the store calls it on a worker.

#include "common/Defaults.h"

#include <QString>

namespace tavrin::SetupConsent {

// The defaults key that lists the confirmed project folders.
QString key();
bool isGiven(const Defaults& defaults, const QString& projectPath);
// False when the defaults could not be written.
bool give(Defaults& defaults, const QString& projectPath);

} // namespace tavrin::SetupConsent
