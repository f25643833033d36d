#pragma once

// One-shot actions that help the user back into a project: read its README, start a coding
// agent on a task in a new terminal window, open the project in the editor, in a terminal or
// in the file manager.
// The starting actions return at once and do not watch what they started.

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::ReEntryActions {

// The first README of the folder that reads as UTF-8 and is not empty.
std::optional<QString> loadReadme(const QString& folder);

// The text wrapped in single quotes for a POSIX shell, inner single quotes as '\''.
QString shellQuoted(const QString& text);

// "cd '<path>' && <agent> '<action>'"; the agent "jcode" runs its sub-command "run".
QString agentCommandLine(const QString& path, const QString& action, const QString& tool);

// A new terminal window ($TERMINAL, else x-terminal-emulator) running the agent on the task
// inside the project folder.
void startAgent(const QString& path, const QString& action, const QString& tool);

// The editor's command-line launcher ("code" through /usr/bin/env); when it cannot start or
// the command is not installed, the folder as showFolder opens it.
// Call on a thread with an event loop.
void openEditor(const QString& folder);

// The folder in the desktop's default handler for folders (xdg-open), the file manager as a
// rule: every "open the folder" of the system goes through here.
void showFolder(const QString& folder);

// A new terminal window whose shell starts in the folder.
void openTerminal(const QString& folder);

// Whether the address may go to the browser: http, https or mailto, nothing else (a file or
// an unknown scheme could start a program).
bool isOpenableAddress(const QUrl& address);
// The address in the desktop's default browser (xdg-open); false when it is not openable or
// nothing could start.
bool openAddress(const QUrl& address);
// Whether the user may be offered to open the address with another application: any valid
// address with a scheme, but for the schemes that mean something only inside a page
// (javascript, data, blob, about).
bool isConfirmableAddress(const QUrl& address);
// An address the user agreed to open (isConfirmableAddress) in the application the desktop keeps
// for its scheme (xdg-open); false when it may not go or nothing could start.
bool openConfirmedAddress(const QUrl& address);

} // namespace tavrin::ReEntryActions
