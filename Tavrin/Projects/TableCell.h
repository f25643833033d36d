#pragma once

// What one cell of the project table shows, as plain values: badges before the text, the
// text with its ink and font, for the steering cell a second word and a detail that gives
// way first, the check box, the five favourite dots, the icon buttons, and the tooltip and
// accessibility text. The table's delegate paints it and maps a click back to its action.

#include <QMetaType>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

// The semantic colours of the table; the delegate turns them into the palette's.
enum class Ink { Label, Secondary, Tertiary, Quaternary, Green, Orange, Red, Purple };

// What a click on a part of a cell asks for; the handlers look the row up by its identity.
enum class CellAction {
    ToggleSelect,
    OpenDetail,
    OpenCommit,
    VerdictMenu,
    OpenFinder,
    OpenTerminal,
    OpenVSCode,
    OpenGitHub,
    ToggleRetire,
    RemoteOpen,
    RemoteClone,
    RemoteArchive,
    RemoteDelete,
};

enum class CellWeight { Regular, Medium, Semibold };
enum class CellAlign { Leading, Center, Trailing };

struct CellBadge {
    QString symbol;
    QString description; // its tooltip and accessibility label
    Ink ink = Ink::Tertiary;

    bool operator==(const CellBadge&) const = default;
};

// An icon button of an "actions" cell; an empty symbol keeps a button's width free.
struct CellButton {
    QString symbol;
    QString text; // tooltip and accessibility label
    std::optional<CellAction> action;

    bool operator==(const CellButton&) const = default;
};

struct CellText {
    QString text;
    Ink ink = Ink::Secondary;
    double size = 10; // points before the text scale
    CellWeight weight = CellWeight::Regular;

    bool operator==(const CellText&) const = default;
};

struct TableCell {
    enum class Kind { Empty, Text, Check, Dots, Buttons };

    Kind kind = Kind::Empty;
    std::vector<CellBadge> badges;
    CellText main;
    // The system's standard size with digits of equal width (gem score, stale days).
    bool numeric = false;
    CellAlign align = CellAlign::Leading;
    // What a click on the main text does (name and commit buttons, the verdict pull-down).
    std::optional<CellAction> mainAction;
    // Steering cells: the confidence word, then "· detail", which is cut first.
    CellText second;
    CellText detail;
    bool checked = false;
    int dots = 0; // filled favourite dots of five
    std::vector<CellButton> buttons;
    QString tooltip;
    QString accessible;

    bool operator==(const TableCell&) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::TableCell)
