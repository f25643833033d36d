#pragma once

// What a key press means to the recording of the open-app shortcut: the press comes as the
// X11 keysym and Qt's modifiers (Ctrl, Alt, Super, Shift) and becomes the shortcut the
// configuration stores (Mac key code, Carbon mask, label in ⌃⌥⇧⌘ order), or why it cannot.

#include "Tavrin/Config/AppHotKey.h"

#include <QString>

#include <optional>

namespace tavrin::appHotKeyPress {

struct Reading {
    enum class Kind {
        cancel, // Escape: recording ends, nothing changes
        modifierAlone, // a modifier key on its way to a combination: keep listening quietly
        needsModifier, // no Ctrl, Alt or Super, or a key that cannot be a shortcut: keep listening
        capture, // the capture shortcut, which stays fixed
        shortcut, // a usable shortcut
    };
    Kind kind;
    AppHotKey key; // for capture and shortcut
};

// The shortcut of a press, or none: it needs Ctrl, Alt or Super (Shift alone does not count)
// and a key with a Mac key code and a name.
std::optional<AppHotKey> shortcutOf(quint32 keysym, Qt::KeyboardModifiers modifiers);
Reading read(quint32 keysym, Qt::KeyboardModifiers modifiers);

// The texts the recording row shows.
QString needsModifierText();
QString captureText(const AppHotKey& key);
QString takenText(const AppHotKey& key);
QString explanation();

} // namespace tavrin::appHotKeyPress
