#pragma once

// How the MCP texts write what a folder's name says: a name is the user's disk, or whatever an
// archive unpacked there, and must neither break the markdown the agent reads (a line feed
// starting a line of its choosing, "[text](url)" made a link) nor pass for another name (a
// right-to-left override making "ahpla" read "alpha", a soft hyphen or tag characters making a
// second "alpha"). Hidden characters (common/HiddenCharacters) are written as "\uXXXX", visibly.

#include <QString>

namespace tavrin::mcpNames {

// `text` with every hidden character, and the backtick that would end the span, written as
// "\uXXXX", for a code span (a path between backticks), where nothing else is markup.
QString visible(const QString& text);

// `text` with every hidden character written as "\uXXXX" and markdown's own characters
// escaped with a backslash (those of emphasis, code, links, images, autolinks, tags, entities
// and the backslash itself), for a name in running text or in bold.
QString markdown(const QString& text);

} // namespace tavrin::mcpNames
