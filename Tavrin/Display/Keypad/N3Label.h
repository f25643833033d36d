#pragma once

// What one display key says: its heading and its reading, as produced (the key image
// upper-cases and cuts them).

#include <QString>

namespace tavrin {

struct N3Label {
    QString title;
    QString value;

    bool operator==(const N3Label&) const = default;
};

} // namespace tavrin
