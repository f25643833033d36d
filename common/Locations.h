#pragma once

// Where the system keeps its files, and how support files are named per bundle identifier:
// the plain name under the release identifier, "-" plus the identifier appended to the stem
// under any other, and "-unbundled" when the process has none.

#include <QString>

#include <optional>

namespace tavrin::locations {

// The release bundle identifier of this build.
QString releaseBundleIdentifier();
// The identifier of a development build ("org.tavrin.Tavrin.dev"): what `make run` starts, and
// the settings domain the programs of such a build share.
QString developmentBundleIdentifier();
// The identifier the running process carries; absent until a program sets one
// (the application sets the release identifier, tests and tools run unbundled).
std::optional<QString> bundleIdentifier();
void setBundleIdentifier(std::optional<QString> identifier);
// The identifier, or "unbundled".
QString bundleIdentifierOrUnbundled();

// $XDG_DATA_HOME/Wibbelt (default ~/.local/share/Wibbelt). Nothing is created.
QString supportDir();
// $XDG_STATE_HOME/Wibbelt (default ~/.local/state/Wibbelt).
QString logDir();
// $XDG_CACHE_HOME/Wibbelt (default ~/.cache/Wibbelt).
QString cacheDir();
// $XDG_CONFIG_HOME/Wibbelt (default ~/.config/Wibbelt): the defaults domains.
QString configDir();
// The user's home folder.
QString homeDir();
// The configuration folder of the user whose home is `home`, where the desktop's own settings
// lie (autostart, systemd/user): $XDG_CONFIG_HOME for this user's home when it names an
// absolute folder, else `home`/.config.
QString userConfigDir(const QString& home);
// "/" (the folder the machine's system folders /usr, /etc … lie under), unless
// TAVRIN_SYSTEM_ROOT names another absolute folder: the tests' own, so that nothing read there
// depends on what the machine has installed. Cleaned, without a trailing "/".
QString systemRoot();
// An absolute system path ("/etc/xdg/autostart") under systemRoot().
QString systemPath(const QString& path);

// "decisions" + ".json" → "decisions.json", "decisions-org.example.Other.json" or
// "decisions-unbundled.json" by the rule above.
QString supportFileName(const QString& stem, const QString& extension);
// The same rule for a named defaults domain instead of the running process: the plain name
// when `domain` is the release identifier, "-" plus the domain appended to the stem otherwise.
QString supportFileNameForDomain(const QString& stem, const QString& extension, const QString& domain);
// supportDir() + "/" + supportFileName(stem, extension).
QString supportFile(const QString& stem, const QString& extension);

// supportFile(stem, extension), after moving there the file an earlier version kept at
// supportFile(stem, formerExtension), when nothing is at the new name yet. A failed move is
// logged and leaves the old file in place.
QString supportFileMovedFrom(const QString& stem, const QString& extension, const QString& formerExtension);

// Creates `folder` (and parents); false when it cannot.
bool ensureDir(const QString& folder);

} // namespace tavrin::locations
