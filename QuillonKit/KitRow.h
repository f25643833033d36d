#pragma once

// One row of the kit's simple lists (reports, notifications, bookings, weekly reports): a title,
// an optional figure at the right, and the lines below it.

#include <QString>

namespace tavrin::quillon {

struct KitRow {
    QString id;
    QString title;
    // Below the title, in the caption style; empty shows no second line.
    QString subtitle;
    // The title in semibold (an unread notification).
    bool emphasised = false;
    // At the right of the title, in the caption style; empty shows nothing.
    QString trailing;

    bool operator==(const KitRow&) const = default;

    // Each space-separated word with its first letter in capitals and the rest in small letters.
    static QString capitalizedWords(const QString& text);
};

} // namespace tavrin::quillon
