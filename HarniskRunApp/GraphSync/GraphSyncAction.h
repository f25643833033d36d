#pragma once

// The step that follows from a sync status; the wire text is the raw text.

#include "common/EnumText.h"

namespace tavrin::runapp {

enum class GraphSyncAction { noop, pull, fullResync, hold };

} // namespace tavrin::runapp

namespace tavrin {

template <>
struct EnumText<runapp::GraphSyncAction> {
    static constexpr std::pair<runapp::GraphSyncAction, const char*> values[] = {
        {runapp::GraphSyncAction::noop, "noop"},
        {runapp::GraphSyncAction::pull, "pull"},
        {runapp::GraphSyncAction::fullResync, "full_resync"},
        {runapp::GraphSyncAction::hold, "hold"},
    };
};

} // namespace tavrin
