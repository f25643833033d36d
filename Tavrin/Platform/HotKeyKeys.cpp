#include "Tavrin/Platform/HotKeyKeys.h"

#include <QHash>

namespace tavrin::HotKeyKeys {

namespace {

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

} // namespace

std::optional<quint32> keysymOf(quint32 macKeyCode)
{
    const auto found = keysymTable().constFind(macKeyCode);
    if (found == keysymTable().constEnd())
        return std::nullopt;
    return *found;
}

quint16 x11ModifiersOf(quint32 carbonModifiers)
{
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
