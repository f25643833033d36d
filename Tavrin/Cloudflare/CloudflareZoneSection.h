#pragma once

// One section of the zone page as words: a heading (with a link), a paragraph, a busy mark,
// ruled lines (each with an action key), and a closing paragraph. The page draws it.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct CloudflareZoneLine {
    QString text;
    std::optional<QString> note;
    bool monospaced = false;
    std::optional<QString> action; // its caption
    QString actionKey; // what the page does on it

    bool operator==(const CloudflareZoneLine&) const = default;
};

struct CloudflareZoneSection {
    QString heading;
    std::optional<QString> link; // a link beside the heading (its key is linkKey)
    QString linkKey;
    std::optional<QString> prose;
    bool busy = false;
    std::vector<CloudflareZoneLine> lines;
    std::optional<QString> after; // a paragraph below the lines

    bool operator==(const CloudflareZoneSection&) const = default;
};

} // namespace tavrin
