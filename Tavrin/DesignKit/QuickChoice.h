#pragma once

// One of the small buttons with which a row settles its question in place, drawn below its
// texts before its actions: a short title, what the pointer resting on it says, and for the
// choice the row proposes the colour it is drawn in (the others take the quiet text colour). A
// click on one reports its key; one that cannot be taken is drawn dimmed and reports nothing.

#include <QColor>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tavrin {

struct QuickChoice {
    // What a click on it reports, unique among the row's choices.
    QString key;
    QString title;
    QString tooltip;
    // The proposed choice's colour; none: the quiet text colour.
    std::optional<QColor> tint;
    bool enabled = true;

    bool operator==(const QuickChoice&) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::QuickChoice)
