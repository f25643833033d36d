#pragma once

// One project note whose status block a write-back run refreshes.

#include "Tavrin/Callouts/VaultStand.h"

#include <QString>

namespace tavrin::VaultStatus {

struct StatusBlockJob {
    QString projectPath;
    // The note's file.
    QString notePath;
    QString title;
    VaultWriter::Stand stand;

    bool operator==(const StatusBlockJob&) const = default;
};

} // namespace tavrin::VaultStatus
