#pragma once

// Shortcuts are stored as the configuration keeps them: a Mac virtual key code and a Carbon
// modifier mask (command 0x100, shift 0x200, option 0x800, control 0x1000). On X11 they become
// a keysym and a modifier mask, the way Qt maps the Mac keys: command → Control,
// option → Alt (Mod1), control → Super (Mod4).

#include <QtGlobal>

#include <optional>

namespace tavrin::HotKeyKeys {

// The keysym of a Mac virtual key code (letters, digits, punctuation, Return, Tab, Space,
// Escape, F1–F12, arrows, Home, End, Page Up/Down, forward delete); absent for any other key.
std::optional<quint32> keysymOf(quint32 macKeyCode);
// The Mac virtual key code of the key that gives `keysym`, with or without Shift (US layout);
// absent for a keysym of no such key (modifiers, the keypad, …).
std::optional<quint32> macKeyCodeOf(quint32 keysym);

// The X11 modifier mask of a Carbon modifier mask; other bits are ignored.
quint16 x11ModifiersOf(quint32 carbonModifiers);

} // namespace tavrin::HotKeyKeys
