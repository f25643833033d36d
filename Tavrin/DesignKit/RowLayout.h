#pragma once

// Where each part of a list line goes inside its rectangle, and how tall the line is at a
// width: one computation for painting, size hints and hit tests, so that a quick choice button
// is clicked exactly where it is drawn. The title is cut with an ellipsis only when it does not
// fit beside the pills (or wraps onto as many lines as its row allows); the subtitle wraps onto a
// second line and is cut at its end; empty and warning lines wrap; quick choice buttons flow
// onto further lines when they do not fit on one; actions drawn as symbols stand at the trailing
// end, centred beside the texts, which give way to them; a link line's text is its button, and
// a heading's first action stands as a link at the heading's trailing end.
// Headings, empty and warning lines are interface texts, shown in this desktop's words.

#include "Tavrin/DesignKit/ListRow.h"

#include <QFont>
#include <QRect>

#include <vector>

class QWidget;

namespace tavrin {

struct RowFonts {
    QFont title;
    QFont subtitle;
    QFont subtitleStrong;
    QFont section;
    QFont message; // empty and warning lines
    QFont button; // quick choices and actions
    QFont pill;
    QFont trailing;
    QFont trailingAlert;
    QFont mono;
    QFont figure; // a trailing figure
    // The interface text size the fonts are at, for the text styles a row may choose.
    double scale = 1;

    // At the interface text size of `context`'s window.
    static RowFonts of(const QWidget* context);
    // The title (a heading's, an empty or warning line's text) and the second line as `row` sets
    // them.
    QFont titleOf(const ListRow& row) const;
    QFont subtitleOf(const ListRow& row) const;
    QFont trailingOf(const ListRow& row) const;
};

struct RowLayout {
    // The side of a symbol drawn for an action at the trailing end, centred in its button.
    static constexpr int symbolSide = 16;

    struct Button {
        QRect rect;
        // For an action: its caption as the title, its tooltip, and whether it can be taken now (one
        // that cannot is drawn dimmed, and a click on it does nothing).
        QuickChoice choice;
        int action = -1; // the position in ListRow::actions; -1 for a quick choice
        // The symbol it is drawn as, in place of its title; none for a text button.
        QString symbol;
    };
    struct Pill {
        QRect rect;
        QString text;
    };

    QRect background; // the selection and hover fill
    QRect mark; // the 16 × 16 frame of the mark
    QRect icon; // an empty line's symbol
    QRect title;
    QString titleText; // elided when it does not fit; its lines joined by line breaks
    bool titleCut = false;
    QRect subtitle;
    QString subtitleText; // its lines joined by line breaks
    bool subtitleCut = false;
    std::vector<Pill> pills;
    QRect trailing;
    QString trailingText; // elided when it does not fit
    QRect mono;
    QString monoText; // elided when it does not fit
    std::vector<Button> buttons;

    static RowLayout of(const ListRow& row, const QRect& rect, const RowFonts& fonts);
    static int height(const ListRow& row, int width, const RowFonts& fonts);
    // The quick choice or action button at `point`, or nullptr; an unavailable one too (its
    // tooltip says why).
    const Button* buttonAt(const QPoint& point) const;
};

} // namespace tavrin
