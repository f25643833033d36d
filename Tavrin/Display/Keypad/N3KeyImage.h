#pragma once

// One key picture of the N3 keypad: a dark face in a thin frame (green on the highlighted key),
// the title at the top, the value in the middle and, on the highlighted key, the mode tag
// ("AUTO" while the highlight follows the attention, else "PIN"). 60 × 60 pixels as JPEG of
// quality 80; equal input gives the same bytes, so the bridge can tell a changed frame.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::n3KeyImage {

struct Face {
    QString title;
    QString value;
    bool selected = false;
    bool follows = false;
    // The value large (the follow toggle's confirmation).
    bool emphasis = false;
};

// None when the picture cannot be encoded.
std::optional<QByteArray> render(const Face& face);

// What the key shows of its texts: upper-cased first (one character may become several), then
// cut to 9 (title) or 12 (value) user-perceived characters.
QString shownTitle(const QString& title);
QString shownValue(const QString& value);

} // namespace tavrin::n3KeyImage
