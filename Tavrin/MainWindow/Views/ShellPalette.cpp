/*
 * Maps each list to its colours: pageColour sorts the lists into a few colour groups, and
 * titleColour overrides three of them before falling back to it.
 */
#include "Tavrin/MainWindow/Views/ShellPalette.h"

#include "Tavrin/DesignKit/Color.h"

namespace tavrin::shellPalette {

QColor blue()
{
    return Color::systemBlue();
}
QColor green()
{
    return Color::hex(QStringLiteral("#34C759"));
}
QColor teal()
{
    return Color::hex(QStringLiteral("#30B0C7"));
}
QColor orange()
{
    return Color::systemOrange();
}
QColor indigo()
{
    return Color::hex(QStringLiteral("#5856D6"));
}
QColor gray()
{
    return Color::systemGray();
}
QColor red()
{
    return Color::systemRed();
}
QColor accent()
{
    return blue();
}

QColor pageColour(MainList list)
{
    using enum MainList;
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // list added later. The return after the switch serves values that match no case.
    switch (list) {
    case Heute:
    case Todos:
    case Arbeit:
    case Sessions:
    case Mail:
    case Eingang:
    case ParaProjekte:
        return blue();
    case Laeuft:
        return green();
    case Mac:
        return teal();
    case Ziele:
    case Cloudflare:
        return orange();
    case Feierabend:
        return indigo();
    case Weiter:
    case Park:
    case Stopp:
    case Unentschieden:
    case Alle:
    case Kosten:
    case Abraeumen:
    case OhneGit:
    case Bereiche:
    case Ressourcen:
    case Archiv:
    case Bericht:
    case Prompts:
    case Einstellungen:
        return gray();
    }
    return gray();
}

QColor titleColour(MainList list)
{
    // The verdict lists' titles carry their verdict's colour; the rest their page colour.
    if (list == MainList::Weiter)
        return green();
    // The same list can have two colours: Park is grey through pageColour but orange as a title.
    if (list == MainList::Park)
        return orange();
    if (list == MainList::Stopp)
        return red();
    return pageColour(list);
}

} // namespace tavrin::shellPalette
