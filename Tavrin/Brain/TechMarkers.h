#pragma once

// The technologies a project uses, named by short lower-case markers ("supabase", "flutter",
// "swift") read off a few well-known files at the root of its folder: the dependency lists of
// package.json and pubspec.yaml, a Swift package or Xcode project, a Supabase configuration.
// Lists no folder but the project folder and runs nothing; a missing, unreadable or malformed
// file only leaves its own markers out. Synchronous reads: call it off the GUI thread.

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavrin::TechMarkers {

// Package name as a dependency list writes it (matched exactly, letter case included) → marker.
const QHash<QString, QString>& known();

// The project's markers, each once, in ascending order.
QStringList scan(const QString& projectPath);

// The packages a pubspec.yaml lists directly under its dependency sections, in order, repeats kept.
QStringList pubspecDependencies(const QString& text);

} // namespace tavrin::TechMarkers
