/*
 * Translates shortcut keys between Mac key codes with Carbon modifier bits and the keysyms and
 * modifier mask of X11. One table serves both directions: keysymOf looks a key code up directly,
 * while macKeyCodeOf first undoes the effect of Shift and then searches the values.
 * GlobalHotKey::grab takes its keysym and mask from here and refuses a key code without a keysym.
 */
#include "Tavrin/Platform/HotKeyKeys.h"

#include <QHash>

namespace tavrin::HotKeyKeys {

namespace {

// The key codes follow no character order (22 is '6', 23 is '5'), so each pair has to be listed.
// Keysyms must stay unique: macKeyCodeOf returns the first match in the hash's iteration order,
// which is not defined, so with a keysym listed twice either code could come back. Values are the
// unshifted ones; a shifted symbol belongs in unshifted. The table is built on first use and lives
// as long as the program, which lets callers hold a reference to it.
const QHash<quint32, quint32>& keysymTable()
{
    // Mac virtual key code → X11 keysym (Latin-1 keysyms equal their character).
    static const QHash<quint32, quint32> table{{0, 'a'},
                                               {1, 's'},
                                               {2, 'd'},
                                               {3, 'f'},
                                               {4, 'h'},
                                               {5, 'g'},
                                               {6, 'z'},
                                               {7, 'x'},
                                               {8, 'c'},
                                               {9, 'v'},
                                               {11, 'b'},
                                               {12, 'q'},
                                               {13, 'w'},
                                               {14, 'e'},
                                               {15, 'r'},
                                               {16, 'y'},
                                               {17, 't'},
                                               {18, '1'},
                                               {19, '2'},
                                               {20, '3'},
                                               {21, '4'},
                                               {22, '6'},
                                               {23, '5'},
                                               {24, '='},
                                               {25, '9'},
                                               {26, '7'},
                                               {27, '-'},
                                               {28, '8'},
                                               {29, '0'},
                                               {30, ']'},
                                               {31, 'o'},
                                               {32, 'u'},
                                               {33, '['},
                                               {34, 'i'},
                                               {35, 'p'},
                                               {36, 0xff0d},
                                               {37, 'l'},
                                               {38, 'j'},
                                               {39, '\''},
                                               {40, 'k'},
                                               {41, ';'},
                                               {42, '\\'},
                                               {43, ','},
                                               {44, '/'},
                                               {45, 'n'},
                                               {46, 'm'},
                                               {47, '.'},
                                               {48, 0xff09},
                                               {49, ' '},
                                               {50, '`'},
                                               {51, 0xff08},
                                               {53, 0xff1b},
                                               {117, 0xffff}, // forward delete
                                               {115, 0xff50}, // Home
                                               {123, 0xff51}, // arrows: left, up, right, down
                                               {126, 0xff52},
                                               {124, 0xff53},
                                               {125, 0xff54},
                                               {116, 0xff55}, // Page Up
                                               {121, 0xff56}, // Page Down
                                               {119, 0xff57}, // End
                                               // F1 … F12
                                               {122, 0xffbe},
                                               {120, 0xffbf},
                                               {99, 0xffc0},
                                               {118, 0xffc1},
                                               {96, 0xffc2},
                                               {97, 0xffc3},
                                               {98, 0xffc4},
                                               {100, 0xffc5},
                                               {101, 0xffc6},
                                               {109, 0xffc7},
                                               {103, 0xffc8},
                                               {111, 0xffc9}};
    return table;
}

// The keysym a key gives without Shift, on the US layout the key codes follow: Shift turns
// the digit and punctuation keys into these symbols and the letters into capitals.
quint32 unshifted(quint32 keysym)
{
    // Without this step a shortcut pressed with Shift would find no key code, as the table has '1'
    // but not '!'.
    static const QHash<quint32, quint32> shifted{
        {'!', '1'},  {'@', '2'}, {'#', '3'},  {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
        {'*', '8'},  {'(', '9'}, {')', '0'},  {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
        {'|', '\\'}, {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'}};
    // Capitals and small letters lie a fixed 32 apart: 'S' is 83 and becomes 115, 's'. Letters
    // outside A to Z are left as they are.
    if (keysym >= 'A' && keysym <= 'Z')
        return keysym + ('a' - 'A');
    // Shift gives the Tab key a keysym of its own; mapped back to 0xff09, it is found as key code
    // 48.
    if (keysym == 0xfe20) // ISO_Left_Tab: Shift+Tab
        return 0xff09;
    // A keysym that is not in the map is its own default, so 'a', '1' or an arrow key passes
    // through unchanged.
    return shifted.value(keysym, keysym);
}

} // namespace

std::optional<quint32> macKeyCodeOf(quint32 keysym)
{
    // For '{' the base is '[', which the loop finds under key code 33. Shift itself is not
    // reported here, so a caller has to take it from the modifiers.
    const quint32 base = unshifted(keysym);
    const auto& table = keysymTable();
    // The hash is keyed by key code, so finding a keysym means walking through the values.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        if (*it == base)
            return it.key();
    return std::nullopt;
}

std::optional<quint32> keysymOf(quint32 macKeyCode)
{
    // Looks for the entry rather than taking a default value, so that an unknown code such as 10
    // gives none. Key code 0 is a real key, 'a', and must not be treated as missing.
    const auto found = keysymTable().constFind(macKeyCode);
    if (found == keysymTable().constEnd())
        return std::nullopt;
    return *found;
}

// Translates bit by bit and drops bits it does not know: 0x300 gives control and shift, 4 + 1 = 5.
// No modifiers give 0, which is a valid mask.
quint16 x11ModifiersOf(quint32 carbonModifiers)
{
    // These equal the XCB_MOD_MASK values in relevantModifiers of GlobalHotKey.cpp. A press counts
    // only if its state, reduced to those four, equals this mask, so a further modifier added here
    // must be added there too, or its shortcuts would never fire. Caps Lock and Num Lock stay out,
    // since grab adds them itself.
    constexpr quint16 shift = 1, control = 4, mod1 = 8, mod4 = 64;
    quint16 mask = 0;
    if (carbonModifiers & 0x100)
        mask |= control;
    if (carbonModifiers & 0x200)
        mask |= shift;
    if (carbonModifiers & 0x800)
        mask |= mod1;
    if (carbonModifiers & 0x1000)
        mask |= mod4;
    return mask;
}

} // namespace tavrin::HotKeyKeys
