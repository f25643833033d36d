#pragma once

// One line of a list of the main window, as its list model holds it: what the delegate draws
// and what selecting it opens. The key names the line across updates ("row:<UUID>",
// "section:due", "empty"), so an update can tell a changed line from a new or a moved one;
// keys are unique within a list.

#include "Tavrin/DesignKit/QuickChoice.h"
#include "Tavrin/DesignKit/RowAction.h"
#include "Tavrin/DesignKit/RowMark.h"
#include "Tavrin/DesignKit/TextStyle.h"

#include <QFont>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct ListRow {
    enum class Kind {
        row, // a selectable item: mark, title, grey subtitle, pills, quick choices
        section, // a small grey heading above a group of rows
        empty, // the grey line (with a symbol) a list shows when it has nothing to list
        warning, // a red line above the rows
        link, // a link-style button on a line of its own ("New To-Do…"), reported as an action
    };

    // How the second line is set: quiet (the secondary colour), strong (semibold as well: the
    // row needs a look, an overdue goal), or alert (red: something is late).
    enum class SubtitleLook {
        quiet,
        strong,
        alert,
    };

    QString key;
    Kind kind = Kind::row;
    QString title;
    // The title's weight: the lists' semibold, or a quieter one where the line is one of many
    // small ones beside other content.
    QFont::Weight titleWeight = QFont::DemiBold;
    // How many lines the title may wrap onto before its end is cut; pills and the trailing text
    // stay on its first line.
    int titleLines = 1;
    QString subtitle;
    // How many lines the second line may wrap onto before its end is cut.
    int subtitleLines = 2;
    SubtitleLook subtitleLook = SubtitleLook::quiet;
    // The text styles of the title (a heading's, an empty line's text) and the second line where
    // the row stands among the interface's other texts (beside a calendar); none keeps the lists'
    // own sizes. Each text keeps its weight either way.
    std::optional<TextStyle> titleStyle;
    std::optional<TextStyle> subtitleStyle;
    std::optional<RowMark> mark;
    // Whether a row without a mark keeps the mark's place, so that its texts line up with those
    // of marked rows; without it they start at the row's padding and run across its width.
    bool markSpace = true;
    // Short texts on capsules at the end of the title line.
    QStringList pills;
    // A short grey text at the end of the title line (a verdict, a count), cut to one line.
    QString trailing;
    // The trailing text in red and semibold: something waits for the user.
    bool trailingAlert = false;
    // The trailing text in a level's colour and semibold (a reading that is fine, one that is
    // getting tight); the alert's red wins over it.
    enum class TrailingTint {
        none,
        green,
        orange,
    };
    TrailingTint trailingTint = TrailingTint::none;
    // Whether the trailing text is set semibold: red or tinted.
    bool trailingStrong() const { return trailingAlert || trailingTint != TrailingTint::none; }
    // The trailing text is a figure (an amount): set a little larger, with digits of one width so
    // that the figures of a list line up.
    bool trailingFigure = false;
    // A monospaced line below the subtitle (a command, a path), cut to one line.
    QString mono;
    // The symbol of an empty line; none draws the text alone.
    QString icon;
    // The quick choices below the texts, in their order (the proposed one first, as a rule).
    QList<QuickChoice> quick;
    // Link-style actions below the texts, after any quick choices ("Reached", "Change…"), and
    // those drawn as a symbol at the trailing end; a click on one that can be taken reports its
    // caption instead of selecting the row.
    QList<RowAction> actions;
    // What selecting the row opens; a row without a route cannot be selected.
    QString route;
    // What the pointer resting on the row says it does ("Open goal"); where a text is cut, the
    // whole texts are told instead.
    QString tooltip;

    bool selectable() const { return kind == Kind::row && !route.isEmpty(); }
    bool operator==(const ListRow&) const = default;

    static ListRow item(QString key, QString title, QString subtitle, std::optional<RowMark> mark, QString route);
    static ListRow section(QString key, QString title);
    static ListRow emptyLine(QString text, QString icon);
    static ListRow warningLine(QString text);
    // A line holding one link-style button; a click on it reports `caption` as its action.
    static ListRow link(QString key, QString caption);
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ListRow)
