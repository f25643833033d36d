#pragma once

// The panel's one-line status, from the store's status line as shown: the emoji dropped (a
// scalar that presents as emoji by itself, or that an emoji variation selector makes one), blanks
// and dots left behind joined up, and a warning flag where the line tells of a failure.

#include "Tavrin/Store/StoreState.h"

#include <QString>

#include <optional>

namespace tavrin {

struct PanelStatus {
    QString text;
    bool warning = false;

    // None for an empty message; a message of emoji alone gives an empty text.
    static std::optional<PanelStatus> of(const StoreState& state);
    static QString cleaned(const QString& message);

    bool operator==(const PanelStatus&) const = default;
};

} // namespace tavrin
