#pragma once

// One project note whose status block a write-back run refreshes.

#include "Tavrin/Callouts/VaultStand.h"

#include <QString>

namespace tavrin::VaultStatus {

struct StandJob {
    QString projectPath;
    // The note's file.
    QString notePath;
    QString title;
    VaultWriter::Stand stand;

    bool operator==(const StandJob&) const = default;
};

} // namespace tavrin::VaultStatus
