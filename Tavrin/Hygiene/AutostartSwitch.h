#pragma once

// Switching an autostart entry off for the user alone, the way the desktop and systemd expect a
// user to: the user's own desktop entry gets Hidden=true; an entry of every user's is hidden by
// a copy of it in the user's autostart folder marked so; a user unit the user switched on is
// disabled with `systemctl --user disable`. System files are never written: the system's
// services, user units switched on for every user and crontab lines are not offered. Blocking.

#include "Tavrin/Hygiene/Autostart.h"
#include "common/Result.h"

#include <QString>

namespace tavrin::AutostartSwitch {

enum class Way { none, hideEntry, overrideEntry, disableUnit };

// How `job` can be switched off from here; none when it cannot, or is off already.
Way way(const Autostart::Job& job, const QString& home);
// The file a user override of a system entry is written to.
QString overrideFile(const Autostart::Job& job, const QString& home);
// A desktop entry's text with Hidden=true in its [Desktop Entry] group, every other line kept.
QByteArray hidden(const QByteArray& entry);
// Switches `job` off as way() says.
Result<void> switchOff(const Autostart::Job& job, const QString& home);

// How `job`, being off, can be switched on again for the user: the user's own desktop entry
// gets Hidden=false (also the copy that hid an entry of every user's), a unit of the user's own
// unit folder `systemctl --user enable`; none otherwise.
Way wayOn(const Autostart::Job& job, const QString& home);
// A desktop entry's text with Hidden=false and X-GNOME-Autostart-enabled=true where they stood
// otherwise in its [Desktop Entry] group, every other line kept.
QByteArray shown(const QByteArray& entry);
// Switches `job` on as wayOn() says; the copy that only hid an entry of every user's, which is
// on by itself, is removed instead, so that the system's entry counts again as it is.
Result<void> switchOn(const Autostart::Job& job, const QString& home);

} // namespace tavrin::AutostartSwitch
