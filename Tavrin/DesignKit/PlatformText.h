#pragma once

// The interface texts are written with the Mac's words: shortcuts in its key symbols, "Finder",
// "This Mac", "menu bar". Where a text is shown, it goes through this one table, so that on
// any other desktop it names that desktop's keys and places ("⌘⇧M" → "Ctrl+Shift+M",
// "Show in Finder" → "Show in Files", "This Mac" → "This Computer", "menu bar" → "tray") and
// reads word for word the same otherwise. Stored and compared texts keep the Mac's words.

#include <QString>

namespace tavrin::PlatformText {

// The text as this platform shows it.
QString shown(const QString& text);
// shown() for the text of a button, an action or a menu, where a single "&" would mark a
// mnemonic and vanish: it is doubled, so that it shows as itself.
QString onControl(const QString& text);
// A name or other data on a control: word for word (a project may be called "Finder"), a
// single "&" shown as itself.
QString literalOnControl(const QString& text);

} // namespace tavrin::PlatformText
