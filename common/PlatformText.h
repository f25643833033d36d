#pragma once

// The interface texts are written with the Mac's words: shortcuts in its key symbols, its
// places ("Finder", "This Mac", "menu bar"), its devices ("iPhone", "Watch") and its tools
// ("Terminal", "brew install"). This one table turns them into the words of the desktop the
// program runs on ("⌘⇧M" → "Ctrl+Shift+M", "This Mac" → "This Computer", "in Terminal" → "in a
// terminal") and leaves every other word as it is. Both programs show their texts through it: the
// application where a text is drawn, the MCP server in what it answers. Stored and compared
// texts keep the Mac's words.

#include <QString>
#include <QStringList>

namespace tavrin::PlatformText {

// The text as this platform says it.
QString shown(const QString& text);
// The left column of the table: every word and key symbol of the other desktop that shown()
// replaces. No text this desktop shows holds one.
QStringList otherDesktopWords();
// shown() for the text of a button, an action or a menu, where a single "&" would mark a
// mnemonic and vanish: it is doubled, so that it shows as itself.
QString onControl(const QString& text);
// A name or other data on a control: word for word (a project may be called "Finder"), a
// single "&" shown as itself.
QString literalOnControl(const QString& text);

} // namespace tavrin::PlatformText
