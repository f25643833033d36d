#pragma once

// One section of a Cloudflare page as words: a heading (with a link), a paragraph, labelled
// rows, advice cards, ruled lines (each with an action key), a link-style button, the folded
// reasons of a finding, a button, a busy mark, and a closing paragraph. The pages draw it.

#include "Tavrin/Cloudflare/CloudflareCard.h"
#include "portfolio-library/Cloudflare/CloudflareFindingContract.h"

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

// A label in a narrow column and its value beside it.
struct CloudflareRow {
    QString label;
    QString value;

    bool operator==(const CloudflareRow&) const = default;
};

struct CloudflareButton {
    QString caption;
    QString key;
    bool enabled = true;
    QString tooltip; // none when empty

    bool operator==(const CloudflareButton&) const = default;
};

struct CloudflareZoneSection {
    QString heading;
    // The heading marks a problem (a warning sign, red or, for a quiet one, orange).
    enum class Alert { none, warning, problem } alert = Alert::none;
    std::optional<QString> link; // a link beside the heading (its key is linkKey)
    QString linkKey;
    std::optional<QString> prose;
    std::vector<CloudflareRow> rows;
    std::vector<CloudflareCard> cards;
    bool busy = false;
    std::vector<CloudflareZoneLine> lines;
    std::optional<CloudflareButton> linkButton; // a link-style button below the lines
    // "What this rests on", folded at first.
    std::optional<Cloudflare::FindingContract> details;
    std::optional<CloudflareButton> button;
    std::optional<QString> after; // a paragraph below the lines

    bool operator==(const CloudflareZoneSection&) const = default;
};

} // namespace tavrin
