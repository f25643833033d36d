#pragma once

// The application ids a project folder builds: the ids its build files name (an Xcode setting,
// an app configuration's "bundleIdentifier" or "package", a Gradle "applicationId") and the id
// of its Flatpak manifest, by which a permission granted to an installed app is tied to the
// project. Walks the folder a few levels deep, past dependency and build folders; blocking.

#include <QSet>
#include <QString>
#include <QStringList>

namespace tavrin::ProjectAppIds {

// The ids named in one build file's text; `flatpak` also takes a manifest's "app-id" or "id".
QSet<QString> inText(const QString& text, bool flatpak);
// Sorted, without duplicates.
QStringList in(const QString& projectFolder);

} // namespace tavrin::ProjectAppIds
