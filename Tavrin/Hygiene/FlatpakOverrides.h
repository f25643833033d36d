#pragma once

// What the user granted Flatpak apps beyond their own manifests, read from the override files
// (one key file per app id, as `flatpak override` writes them: the user's, and the machine's)
// as permissions of the permission vocabulary: the whole home or host file system, the desktop,
// documents and download folders, removable media, every device (cameras among them), the
// sound server (the microphone) and the X11 display (what others type). Negated entries take a
// grant away, and only what an override grants is listed. Reading and revoking block.

#include "Tavrin/Hygiene/FreigabenGrant.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::FlatpakOverrides {

// The grants of one app's override file.
std::vector<Freigaben::Grant> parse(const QString& appId, const QByteArray& keyFile, bool system);
// Every app's grants in `folder`; none when the folder is not there.
std::optional<std::vector<Freigaben::Grant>> read(const QString& folder, bool system);

// Takes `service` out of the override file of `appId` where it is granted, every other line as it
// was; whether the file no longer grants it.
bool revoke(const QString& file, const QString& appId, const QString& service);

// The user's override folder below `home`, and the machine's.
QString userFolder(const QString& home);
// The machine-wide installation: /var/lib/flatpak, or where FLATPAK_SYSTEM_DIR puts it, as flatpak
// itself reads it.
QString systemInstallation();
QString systemFolder();

} // namespace tavrin::FlatpakOverrides
