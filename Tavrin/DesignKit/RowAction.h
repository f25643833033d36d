#pragma once

// A link-style action a list row offers below its texts ("Reached", "Set Focus"), or one drawn
// as a symbol at the row's trailing end (a "…" that opens a menu). A click on it reports its
// caption. One that cannot be taken now stays in its place, dimmed, with the reason as its
// tooltip: the user learns why before trying, instead of meeting a refusal.

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin {

struct RowAction {
    QString caption;
    bool enabled = true;
    // Shown while the pointer rests on it; for an action that cannot be taken, why not.
    QString tooltip;
    // The symbol it is drawn as at the row's trailing end; none: its caption below the texts.
    QString symbol;

    bool operator==(const RowAction&) const = default;

    static RowAction offered(QString caption, QString tooltip = {});
    static RowAction unavailable(QString caption, QString reason);
    // Drawn as `symbol` at the row's trailing end; `label` is its tooltip and what assistive
    // technology calls it, as the symbol says nothing.
    static RowAction trailingSymbol(QString caption, QString symbol, QString label);
    // Each caption as an action that can be taken, without a tooltip.
    static QList<RowAction> offered(const QStringList& captions);
    static QStringList captions(const QList<RowAction>& actions);
    // What assistive technology says of it: the caption (of one drawn as a symbol, its label),
    // and for one that cannot be taken "unavailable" and the reason.
    QString accessibleText() const;
};

} // namespace tavrin
