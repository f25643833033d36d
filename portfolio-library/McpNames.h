#pragma once

// How the MCP texts write what a folder's name says: a name is the user's disk, or whatever an
// archive unpacked there, and must neither break the markdown the agent reads (a line feed
// starting a line of its choosing) nor pass for another name (a right-to-left override making
// "ahpla" read "alpha"). Control characters and the invisible direction and format marks are
// written as "\uXXXX", visibly.

#include <QString>

namespace tavrin::mcpNames {

// `text` with every control character and direction or format mark written as "\uXXXX", for a
// code span (a path between backticks), where nothing else is markup.
QString visible(const QString& text);

// The same, and the characters that would close a bold or a code span ("*", "`") escaped with
// a backslash, for a name in running text or in bold.
QString markdown(const QString& text);

} // namespace tavrin::mcpNames
