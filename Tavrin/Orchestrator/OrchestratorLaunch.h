#pragma once

// Readies the orchestrator as a full session: the desktop application's "claude" link when a
// handler on this desktop claims that scheme, otherwise a start script for a terminal. Both are
// opened by the desktop opener on the GUI thread. Blocking (it asks xdg-mime): call on the I/O
// pool.

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::OrchestratorLaunch {

// What start() readied: a claimed link, or the start script to run in a terminal; neither when
// preparing failed.
struct Started {
    std::optional<QUrl> link;
    std::optional<QString> script;
};

// Prepares the folder (its instructions calling the user `user`) and hands back what opens the
// session.
Started start(const QString& user);
// The terminal's start script: absent when `claude` is missing or the script cannot be written.
std::optional<QString> startScript();

} // namespace tavrin::OrchestratorLaunch
