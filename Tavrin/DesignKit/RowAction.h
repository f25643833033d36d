#pragma once

// A link-style action a list row offers below its texts ("Reached", "Set Focus"). A click on
// it reports its caption. One that cannot be taken now stays in its place, dimmed, with the
// reason as its tooltip: the user learns why before trying, instead of meeting a refusal.

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin {

struct RowAction {
    QString caption;
    bool enabled = true;
    // Shown while the pointer rests on it; for an action that cannot be taken, why not.
    QString tooltip;

    bool operator==(const RowAction&) const = default;

    static RowAction offered(QString caption, QString tooltip = {});
    static RowAction unavailable(QString caption, QString reason);
    // Each caption as an action that can be taken, without a tooltip.
    static QList<RowAction> offered(const QStringList& captions);
    static QStringList captions(const QList<RowAction>& actions);
    // What assistive technology says of it: the caption, and for one that cannot be taken
    // "unavailable" and the reason.
    QString accessibleText() const;
};

} // namespace tavrin
