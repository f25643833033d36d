#pragma once

// One-shot actions that help the user back into a project: read its README, the command line
// that starts a coding agent on a task. What opens in the desktop's own applications (the
// browser, the file manager, a terminal, the editor) goes through DesktopOpener.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tavrin {
class DesktopOpener;
}

namespace tavrin::ReEntryActions {

// The text as a web address: an http or https link with a host, else absent. Text that came
// from elsewhere (a callout from the phone, the clipboard) may name a file, a share or a
// custom scheme that starts a program; none of those is a web address.
std::optional<QUrl> webAddress(const QString& text);
// The web address in the desktop's browser through `opener`; false for anything else or when
// nothing could start.
bool openAddress(DesktopOpener& opener, const QString& text);

// The first README of the folder that reads as UTF-8 and is not empty.
std::optional<QString> loadReadme(const QString& folder);

// The text wrapped in single quotes for a POSIX shell, inner single quotes as '\''.
QString shellQuoted(const QString& text);

// "cd '<path>' && <agent> '<action>'"; the agent "jcode" runs its sub-command "run".
QString agentCommandLine(const QString& path, const QString& action, const QString& tool);

// The desktop file that handles links of the scheme, as xdg-mime names it; absent when none
// does or xdg-mime is missing. Blocks for at most a few seconds: call off the GUI thread.
std::optional<QString> schemeHandler(const QString& scheme);

} // namespace tavrin::ReEntryActions
