#pragma once

// The settings places the program's pages link to (the firewall, the disk's encryption, the
// system's protections, the privacy of apps), named by settings addresses
// ("x-apple.systempreferences:<pane>?<anchor>"), and where this desktop keeps each: its own
// settings program started on the panel or module that holds the place, found among the tool
// folders (gnome-control-center, KDE's systemsettings, a firewall or disk tool). Where none fits, the
// program says in its own words where to look instead, so a click is never lost.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tavrin::DesktopSettings {

enum class Place {
    firewall,
    diskEncryption,
    systemProtection,
    camera,
    microphone,
    appPermissions, // the other privacy places: files, screen, input, contacts, automation
};

// The place a settings address names; none for any other address.
std::optional<Place> placeOf(const QUrl& address);

struct Opening {
    QString program; // its full path
    QStringList arguments;
    bool operator==(const Opening&) const = default;
};

// The program that opens `place` with the desktop in use first (`desktop` as
// XDG_CURRENT_DESKTOP says it, "GNOME", "KDE", "ubuntu:GNOME"), among those found in
// `folders`; none where none fits.
std::optional<Opening> opening(Place place, const QStringList& folders, const QString& desktop);
// Where to look for `place` on a desktop without a program for it.
QString whereToLook(Place place);

} // namespace tavrin::DesktopSettings
