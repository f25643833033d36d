#pragma once

// Reads (never writes) the application's goals file to name a project's next open goal.

#include <QString>

#include <optional>
#include <utility>

namespace tavrin::GoalsFile {

// <support folder>/goals.json for the release identifier, goals-<domain>.json for any other.
QString url(const QString& domain);

// The open goal of the project due first: its text and due date ("…Z"). Absent when the file
// is missing or any goal in it does not decode.
std::optional<std::pair<QString, QString>> nearestOpen(const QString& projectPath, const QString& goalsFile);

} // namespace tavrin::GoalsFile
