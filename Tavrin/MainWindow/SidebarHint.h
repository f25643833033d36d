#pragma once

// The short badge beside a list in the sidebar and beside its title in the list column: a
// count, a state word, a percentage or a time. A list without a badge has no hint at all.

#include <QString>

namespace tavrin {

struct SidebarHint {
    QString text;
    bool alert = false; // calls for attention

    bool operator==(const SidebarHint&) const = default;

    // What a list's badge says while a change to its records could not be written: its count or
    // its soonest date would tell of records that are in memory only.
    static SidebarHint notSaved() { return {QStringLiteral("not saved"), true}; }
};

} // namespace tavrin
